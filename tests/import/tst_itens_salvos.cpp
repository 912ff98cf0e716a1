/*
 * Saves lists of items through salvaItens, reads them back through carregaItensSalvos and checks
 * both the list text and the raw columns of QUIRANTO. Each test creates its own BancoTeste and
 * then a project row, because items are saved and loaded by type and project id. Tests for rows
 * that salvaItens would not write itself insert them with plain SQL. A slot ending in _data
 * supplies the table of cases for the slot of the same name, which runs once per row.
 */
#include "banco_teste.h"
#include "base/erro.h"
#include "import/itens_salvos.h"
#include "base/formatos.h"

#include <QTest>

// Lets IcmsSt be stored in a QVariant, which QTest::addColumn and QFETCH need to carry it in a
// data table.
Q_DECLARE_METATYPE(IcmsSt)

namespace {

// Builds an item whose NCM, month, key and number are fixed, so expected strings differ only in
// code, value and mark. The default description has an apostrophe and accented letters, so each
// save also exercises quoting and encoding.
LinhaItem item(const QString &codigo, const QString &valor, const QString &marca,
               const QString &descricao = QStringLiteral("ÓLEO D'ÁGUA"))
{
    LinhaItem l;
    l.codigo = codigo;
    l.descricao = descricao;
    l.ncm = QStringLiteral("27101932");
    // The result is dereferenced unchecked: valor must be a number with a decimal comma, such as
    // "1234,56".
    l.valor = *Decimal::le(QStringView(valor), u',');
    l.marca = marcaDoTexto(marca);
    l.anoMes = 201903;
    l.chave = QStringLiteral("nota 1.xml");
    l.numero = QStringLiteral("0042");
    return l;
}

// Turns each item into one line of its list texts, so a single QCOMPARE covers content, order and
// length. The document key and the manual flag are not in that text, so tests that need them
// compare them separately.
QStringList linhasTexto(const std::vector<LinhaItem> &v)
{
    QStringList r;
    for (const LinhaItem &l : v) {
        r << l.textos().join(u'|');
    }
    return r;
}

}

// Qt Test runs the private slots as tests. novoProjeto sits outside that section so that it stays
// a helper and is not run as one.
class TstItensSalvos : public QObject {
    Q_OBJECT

    int novoProjeto(BancoTeste &b)
    {
        b.executa(QStringLiteral("insert into PERICIA (TITULO) values ('P')"));
        // Takes the highest ID as the row just inserted, so calling it twice in one test gives two
        // different projects.
        return b.escalar(QStringLiteral("select max(ID) from PERICIA")).toInt();
    }

private Q_SLOTS:
    // The document's access key and a mark decided by hand come back with the item.
    void chaveEDecisaoManual()
    {
        BancoTeste b;
        const int p = novoProjeto(b);
        std::vector<LinhaItem> v{item("A", "1,00", "1"), item("B", "2,00", ""), item("C", "3,00", "2")};
        // Only the first item gets a document key, so the test covers both a filled and an empty
        // one.
        v[0].documento = QStringLiteral("35210258716523000119550000000573661346317847");
        // The two manual items end with different marks, S and N, which shows that the flag is
        // kept independently of the mark.
        v[0].manual = v[1].manual = true;
        QVERIFY(salvaItens("NFE", p, v));
        const std::vector<LinhaItem> volta = carregaItensSalvos("NFE", p);
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(linhasTexto(volta), (QStringList{"A|ÓLEO D'ÁGUA|27101932|1,00|S|201903|nota 1.xml|0042",
                                                  "B|ÓLEO D'ÁGUA|27101932|2,00|N|201903|nota 1.xml|0042",
                                                  "C|ÓLEO D'ÁGUA|27101932|3,00|N|201903|nota 1.xml|0042"}));
        QCOMPARE(volta[0].documento, v[0].documento);
        QCOMPARE(volta[1].documento, QString());
        QVERIFY(volta[0].manual);
        QVERIFY(volta[1].manual);
        QCOMPARE(volta[2].manual, false);
        QCOMPARE(contaItensSalvos("NFE", p), 3);
        QCOMPARE(contaItensSalvos("NFCE", p), 0);
        // group_concat skips NULL, so getting three letters also proves that the item without a
        // manual decision stores N and not NULL.
        QCOMPARE(b.escalar("select group_concat(MANUAL, '') from QUIRANTO").toString(), QStringLiteral("SSN"));
    }

    // What is saved comes back as the list showed it; marks become S or N.
    void idaEVolta_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("marca");
        // gravado is the number expected in the VALOR column, while volta is the text expected
        // after reloading it.
        QTest::addColumn<double>("gravado");
        QTest::addColumn<QString>("volta");
        QTest::addColumn<QString>("marcaVolta");
        QTest::newRow("1234,56 monofásico") << "1234,56" << "1" << 1234.56 << "1234,56" << "S";
        // Mark "S" is what a reloaded item carries, where the row above uses "1"; both must be
        // stored as S.
        QTest::newRow("0,00 recarregado S") << "0,00" << "S" << 0.0 << "0,00" << "S";
        QTest::newRow("EX-TIPI vira N") << "10,10" << "2" << 10.10 << "10,10" << "N";
        QTest::newRow("excluso vira N") << "0,01" << "3" << 0.01 << "0,01" << "N";
        QTest::newRow("fora da vigência vira N") << "99999,99" << "4" << 99999.99 << "99999,99" << "N";
        QTest::newRow("recusado vira N") << "5,00" << "" << 5.0 << "5,00" << "N";
        QTest::newRow("não classificado vira N") << "-0,50" << "0" << -0.5 << "-0,50" << "N";
        QTest::newRow("N fica N") << "7,25" << "N" << 7.25 << "7,25" << "N";
    }
    void idaEVolta()
    {
        QFETCH(QString, valor);
        QFETCH(QString, marca);
        QFETCH(double, gravado);
        QFETCH(QString, volta);
        QFETCH(QString, marcaVolta);
        BancoTeste b;
        const int projeto = novoProjeto(b);
        QVERIFY(salvaItens(QStringLiteral("NFE"), projeto, {item("A", valor, marca)}));
        // Checks the storage class as well as the number, since a text value could also convert to
        // the right double on the next line.
        QCOMPARE(b.escalar("select typeof(VALOR) from QUIRANTO").toString(), QStringLiteral("real"));
        // QCOMPARE allows a small relative difference between doubles; the exact cents are checked
        // by the reloaded text further down.
        QCOMPARE(b.escalar("select VALOR from QUIRANTO").toDouble(), gravado);
        QCOMPARE(b.escalar("select MONO from QUIRANTO").toString(), marcaVolta);
        QCOMPARE(b.escalar("select TIPO || '|' || PERICIA from QUIRANTO").toString(), QStringLiteral("NFE|%1").arg(projeto));
        const std::vector<LinhaItem> v = carregaItensSalvos(QStringLiteral("NFE"), projeto);
        QCOMPARE(linhasTexto(v), QStringList{"A|ÓLEO D'ÁGUA|27101932|" + volta + "|" + marcaVolta + "|201903|nota 1.xml|0042"});
        // Saving the reloaded list again writes the same rows.
        QVERIFY(salvaItens(QStringLiteral("NFE"), projeto, v));
        // If the second save added rows instead of replacing them, this list would have two lines
        // and differ from v.
        QCOMPARE(linhasTexto(carregaItensSalvos(QStringLiteral("NFE"), projeto)), linhasTexto(v));
        QCOMPARE(b.gravador.textos(), QStringList());
    }

    // The establishment and ICMS-ST go to their columns and come back; an item
    // without them (reloaded from before they were kept) is saved without
    // them, NULL, and a save after a reload keeps every fact as it was.
    void estabelecimentoEIcmsSt_data()
    {
        QTest::addColumn<QString>("estabelecimento");
        QTest::addColumn<IcmsSt>("st");
        // The text <null> comes from the test's own query and tells a NULL column from one holding
        // an empty string.
        QTest::addColumn<QString>("colunas");   // ESTABELECIMENTO|ICMSST as stored
        QTest::addColumn<QString>("lista");     // the two list columns
        QTest::newRow("ST") << "12ABC34501DE35" << IcmsSt::Sim << "12ABC34501DE35|S" << "12.ABC.345/01DE-35|S";
        QTest::newRow("não ST") << "11222333000181" << IcmsSt::Nao << "11222333000181|N" << "11.222.333/0001-81|N";
        // Known facts with no CNPJ store an empty string and N, unlike the next row, where nothing
        // is known and both columns are NULL.
        QTest::newRow("documento sem CNPJ") << "" << IcmsSt::Nao << "|N" << "|N";
        QTest::newRow("desconhecidos") << "" << IcmsSt::Desconhecido << "<null>|<null>" << "|";
        // A fact alone is no fact: both are read together.
        QTest::newRow("estabelecimento sem ST") << "11222333000181" << IcmsSt::Desconhecido << "<null>|<null>" << "|";
    }
    void estabelecimentoEIcmsSt()
    {
        QFETCH(QString, estabelecimento);
        QFETCH(IcmsSt, st);
        QFETCH(QString, colunas);
        QFETCH(QString, lista);
        BancoTeste b;
        const int p = novoProjeto(b);
        LinhaItem l = item("A", "1,00", "1");
        l.estabelecimento = estabelecimento;
        l.icmsSt = st;
        // Run after the first save and again after the save of the reloaded list, against the same
        // expected columns. Each column needs its own ifnull, because joining NULL with || would
        // make the whole result NULL.
        const auto confere = [&] {
            QCOMPARE(b.escalar("select ifnull(ESTABELECIMENTO, '<null>') || '|' || ifnull(ICMSST, '<null>') from QUIRANTO")
                         .toString(),
                     colunas);
        };
        QVERIFY(salvaItens("NFCE", p, {l}));
        confere();
        const std::vector<LinhaItem> volta = carregaItensSalvos("NFCE", p);
        QCOMPARE(volta.size(), size_t(1));
        QCOMPARE(volta[0].texto(ESTABELECIMENTO) + u'|' + volta[0].texto(ICMSST), lista);
        QVERIFY(salvaItens("NFCE", p, volta));
        confere();
    }

    // An item saved before the facts were kept reloads without them and is
    // saved again without them.
    void salvoAntesFicaSemFatos()
    {
        BancoTeste b;
        const int p = novoProjeto(b);
        // Leaves out ESTABELECIMENTO and ICMSST so that both stay NULL, as in a row saved before
        // they were kept.
        b.executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, CHAVE, MONO, "
                                 "NNFE) values (%1, 'NFE', '201903', 'V', 'VELHO', '27101932', 5.0, 'a.xml', 'S', '1')")
                      .arg(p));
        // This row has an establishment but an ICMSST of 'x', which must make the pair count as
        // unknown.
        b.executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, DESCRICAO, NCM, VALOR, CHAVE, MONO, "
                                 "NNFE, ESTABELECIMENTO, ICMSST) values (%1, 'NFE', '201904', 'X', 'ESTRANHO', '1', 1.0, "
                                 "'b.xml', 'N', '2', '11222333000181', 'x')")
                      .arg(p));
        const std::vector<LinhaItem> v = carregaItensSalvos("NFE", p);
        QCOMPARE(v.size(), size_t(2));
        QCOMPARE(v[0].icmsSt, IcmsSt::Desconhecido);
        QCOMPARE(v[0].texto(ESTABELECIMENTO), QString());
        QCOMPARE(v[0].texto(ICMSST), QString());
        // A text ICMSST never holds is no fact either.
        QCOMPARE(v[1].icmsSt, IcmsSt::Desconhecido);
        QVERIFY(salvaItens("NFE", p, v));
        // The second row held an establishment before this save. A count of 2 shows that it was
        // cleared together with the unreadable ICMSST.
        QCOMPARE(b.escalar("select count(*) from QUIRANTO where ESTABELECIMENTO is null and ICMSST is null").toInt(), 2);
        QCOMPARE(::mesesParaReimportar(p, *Competencia::doAnoMes(u"201901"), *Competencia::doAnoMes(u"201912")),
                 (QStringList{"201903", "201904"}));
    }

    // The months of a range that hold items without the facts, whatever their
    // type, each once and in order; other projects and months outside the
    // range do not count, nor do items read without an establishment.
    void mesesARevisar_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("ate");
        QTest::addColumn<QStringList>("esperado");
        // 202101 has items of two types without facts but appears once. 202102 has its facts,
        // 202105 belongs to the other project, and 202012 and 202201 fall outside the range.
        QTest::newRow("o ano todo") << "202101" << "202112" << QStringList{"202101", "202103", "202111"};
        QTest::newRow("um mês só") << "202103" << "202103" << QStringList{"202103"};
        QTest::newRow("mês com fatos") << "202102" << "202102" << QStringList();
        QTest::newRow("limites incluídos") << "202103" << "202111" << QStringList{"202103", "202111"};
        QTest::newRow("virada do ano") << "202012" << "202101" << QStringList{"202012", "202101"};
        // A reversed range gives an empty list, not an error.
        QTest::newRow("de depois de ate") << "202112" << "202101" << QStringList();
    }
    void mesesARevisar()
    {
        QFETCH(QString, de);
        QFETCH(QString, ate);
        QFETCH(QStringList, esperado);
        BancoTeste b;
        const int p = novoProjeto(b), outro = novoProjeto(b);
        // estab and st go into the SQL as written, so callers pass either null or a literal with
        // its own quotes.
        const auto insere = [&](int projeto, const char *tipo, const char *anomes, const char *estab, const char *st) {
            b.executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, CODPROD, VALOR, MONO, ESTABELECIMENTO, "
                                     "ICMSST) values (%1, '%2', '%3', 'P', 1.0, 'S', %4, %5)")
                          .arg(projeto)
                          .arg(QLatin1String(tipo), QLatin1String(anomes), QLatin1String(estab), QLatin1String(st)));
        };
        insere(p, "NFE", "202012", "null", "null");
        insere(p, "NFE", "202101", "null", "null");
        insere(p, "NFCE", "202101", "null", "null");
        insere(p, "NFE", "202101", "'11222333000181'", "'S'");
        insere(p, "NFE", "202102", "'11222333000181'", "'N'");
        insere(p, "NFCE", "202102", "''", "'N'");   // read; the document named no CNPJ
        // One missing fact is enough to report the month: here the ICMS-ST is null, and in 202111
        // the establishment is.
        insere(p, "CFE", "202103", "'11222333000181'", "null");
        insere(p, "NFE", "202111", "null", "'S'");
        insere(p, "NFE", "202201", "null", "null");
        insere(outro, "NFE", "202105", "null", "null");
        const Competencia c0 = *Competencia::doAnoMes(de), c1 = *Competencia::doAnoMes(ate);
        QCOMPARE(::mesesParaReimportar(p, c0, c1), esperado);
        // 202101 has two items without the facts (an NF-e and an NFC-e) beside one with them.
        QStringList contagens;
        for (const MesSemFatos &m : itensSemFatos(p, c0, c1)) contagens << m.anoMes + u':' + QString::number(m.itens);
        // Both functions must agree on the months, with one entry per month; for the whole year
        // the entries are 202101, 202103 and 202111.
        QCOMPARE(contagens.size(), esperado.size());
        if (esperado.contains(QStringLiteral("202101"))) QVERIFY(contagens.contains(QStringLiteral("202101:2")));
    }

    // Each type and each project keeps its own items.
    void tiposEProjetosSeparados()
    {
        BancoTeste b;
        const int p1 = novoProjeto(b), p2 = novoProjeto(b);
        QVERIFY(salvaItens("NFE", p1, {item("E1", "1,00", "1"), item("E2", "2,00", "0")}));
        QVERIFY(salvaItens("NFCE", p1, {item("C1", "3,00", "1")}));
        QVERIFY(salvaItens("NFE", p2, {item("X", "4,00", "1")}));
        // Saving again replaces only that type of that project.
        QVERIFY(salvaItens("NFE", p1, {item("E3", "5,00", "2")}));
        auto codigos = [](const std::vector<LinhaItem> &v) {
            QStringList c;
            for (const LinhaItem &l : v) c << l.texto(CODIGO);
            return c;
        };
        QCOMPARE(codigos(carregaItensSalvos("NFE", p1)), QStringList{"E3"});
        QCOMPARE(codigos(carregaItensSalvos("NFCE", p1)), QStringList{"C1"});
        QCOMPARE(codigos(carregaItensSalvos("NFE", p2)), QStringList{"X"});
        excluiItensSalvos("NFCE", p1);
        QCOMPARE(codigos(carregaItensSalvos("NFCE", p1)), QStringList());
        QCOMPARE(codigos(carregaItensSalvos("NFE", p1)), QStringList{"E3"});
        QVERIFY(projetoExiste(p2));
        // p2 is the highest ID so far, so the next number cannot belong to a project.
        QVERIFY(!projetoExiste(p2 + 1));
    }

    // The list comes back in the order it was saved, whatever the months.
    void recargaNaOrdemSalva()
    {
        BancoTeste b;
        const int p = novoProjeto(b);
        std::vector<LinhaItem> v;
        // Out of order and with 201901 twice: a reload sorted by month would return codes 1, 4, 3,
        // 0, 2 instead of 0 to 4.
        const std::vector<int> meses{201905, 201901, 202012, 201903, 201901};
        for (size_t i = 0; i < meses.size(); ++i) {
            v.push_back(item(QString::number(i), "1,00", "S"));
            v.back().anoMes = meses[i];
        }
        QVERIFY(salvaItens("NFE", p, v));
        QCOMPARE(linhasTexto(carregaItensSalvos("NFE", p)), linhasTexto(v));
    }

    // Saving an empty list returns false, records a message and leaves the earlier rows in place,
    // so it cannot be used to clear a type; excluiItensSalvos does that.
    void listaVaziaNaoApaga()
    {
        BancoTeste b;
        const int p = novoProjeto(b);
        QVERIFY(salvaItens("NFE", p, {item("A", "1,00", "1")}));
        QVERIFY(!salvaItens("NFE", p, {}));
        QCOMPARE(b.gravador.textos(), QStringList{"não há registro para salvar."});
        QCOMPARE(b.conta("QUIRANTO"), 1);
    }

    // A save that fails part-way leaves the saved items exactly as they were.
    void falhaNoMeioMantemOsSalvos()
    {
        BancoTeste b;
        const int p = novoProjeto(b);
        QVERIFY(salvaItens("NFE", p, {item("V1", "1,00", "1"), item("V2", "2,00", "0")}));
        // Makes the insert of one chosen code fail. In SQLite, raise(abort) undoes only the
        // failing statement, so the rows written before it disappear only if the save itself rolls
        // back.
        b.executa("create trigger falha before insert on QUIRANTO when NEW.CODPROD = 'RUIM' "
                  "begin select raise(abort, 'disco cheio'); end");
        std::vector<LinhaItem> novas;
        for (int i = 0; i < 5000; ++i) novas.push_back(item(QString::number(i), "3,00", "1"));
        novas[2500].codigo = QStringLiteral("RUIM");
        // Starts at -1 so the check after the failure can tell that progress was reported at least
        // once.
        int ultimaPosicao = -1;
        Execucao ex;
        ex.progresso = [&](int pos, int max) {
            QCOMPARE(max, 5000);
            ultimaPosicao = pos;
        };
        try {
            salvaItens("NFE", p, novas, ex);
            QFAIL("the save did not fail");
        } catch (const ErroBanco &e) {
            QVERIFY2(e.texto().contains("disco cheio"), qPrintable(e.texto()));
        }
        // Item 2500 is the one that fails, so neither it nor a later position may have been
        // reported.
        QVERIFY(ultimaPosicao >= 0 && ultimaPosicao < 2500);
        // The old rows must be back, and none of the items before number 2500 may remain.
        QCOMPARE(b.escalar("select group_concat(CODPROD, ',') from QUIRANTO").toString(), QStringLiteral("V1,V2"));
        // The connection is usable afterwards and a later save goes through.
        novas[2500].codigo = QStringLiteral("BOM");
        // The trigger is still there, but no code matches it now that RUIM has been replaced.
        QVERIFY(salvaItens("NFE", p, novas, ex));
        QCOMPARE(b.conta("QUIRANTO"), 5000);
        // Positions count from zero, so the last of 5000 items is reported as 4999.
        QCOMPARE(ultimaPosicao, 4999);
    }

    void valorRecarregado_data()
    {
        // gravado is an SQL literal pasted into the insert, so null and quoted text are possible.
        // An empty texto means that loading must throw ErroConversao.
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QString>("texto");
        QTest::newRow("real") << "1234.56" << "1234,56";
        QTest::newRow("inteiro") << "7" << "7,00";
        QTest::newRow("nulo") << "null" << "0,00";
        QTest::newRow("texto numérico") << "'12.5x'" << "";
        // The double nearest 2.675 lies slightly below it and would round to 2,67 in binary; the
        // expected 2,68 requires rounding the decimal digits.
        QTest::newRow("arredonda") << "2.675" << "2,68";
        // Rounds to zero and must not keep the minus sign.
        QTest::newRow("negativo pequeno") << "-0.004" << "0,00";
        QTest::newRow("grande") << "123456789012.34" << "123456789012,34";
    }
    void valorRecarregado()
    {
        QFETCH(QString, gravado);
        QFETCH(QString, texto);
        BancoTeste b;
        const int p = novoProjeto(b);
        b.executa(QStringLiteral("insert into QUIRANTO (PERICIA, TIPO, ANOMES, VALOR, MONO) values (%1, 'NFE', '201903', %2, 'S')").arg(p).arg(gravado));
        if (texto.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(ErroConversao, carregaItensSalvos("NFE", p));
            return;
        }
        const std::vector<LinhaItem> v = carregaItensSalvos("NFE", p);
        QCOMPARE(v.size(), size_t(1));
        QCOMPARE(v[0].texto(VALOR), texto);
        // Literals that do not parse as a decimal skip this check. For the others, the item's own
        // value text must match the general formatter with two decimals.
        if (const auto d = Decimal::le(QStringView(gravado), u'.'))
            QCOMPARE(textoValorItem(*d), formatos::formata("####0.00", *d));
    }
};

// Runs the tests without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TstItensSalvos)
#include "tst_itens_salvos.moc"
