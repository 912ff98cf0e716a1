// The two facts the PGDAS-D retification needs of a sold item: whether its
// ICMS was already charged by substitution (the company substituted), from the
// CSOSN or CST of its ICMS group, and the establishment its document is of.
#include "import/icms_st.h"
#include "import/leitor_nfe.h"

#include <QTest>

Q_DECLARE_METATYPE(IcmsSt)
Q_DECLARE_METATYPE(TipoDocumento)

namespace {

// The first product line of a document made of `dets`.
IcmsSt daNota(const QByteArray &dets)
{
    const QByteArray xml = "<NFe><infNFe><det nItem=\"1\">" + dets + "</det></infNFe></NFe>";
    std::vector<char> b(xml.begin(), xml.end());
    DocumentoXml doc;
    doc.carregaMemoria(b, b.size(), QStringLiteral("teste"));
    const std::vector<pugi::xml_node> prods = doc.elementos("prod");
    if (prods.empty()) qFatal("no prod");
    return icmsSt::le(prods.front());
}

}

class TstIcmsSt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every CSOSN of the Simples and every CST of ICMS: only the substituted
    // (CSOSN 500, CST 60) is ST; the substitute (CSOSN 201-203, CST 10, 30,
    // 70) and the taxed, exempt, deferred and other codes are not.
    void regra_data()
    {
        QTest::addColumn<QString>("elemento");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<IcmsSt>("esperado");
        const IcmsSt S = IcmsSt::Sim, N = IcmsSt::Nao;
        const struct { const char *c; IcmsSt st; } csosns[] = {
            {"101", N}, {"102", N}, {"103", N}, {"201", N}, {"202", N}, {"203", N},
            {"300", N}, {"400", N}, {"500", S}, {"900", N}};
        for (const auto &c : csosns) QTest::addRow("CSOSN %s", c.c) << "CSOSN" << c.c << c.st;
        const struct { const char *c; IcmsSt st; } csts[] = {
            {"00", N}, {"02", N}, {"10", N}, {"15", N}, {"20", N}, {"30", N}, {"40", N}, {"41", N},
            {"50", N}, {"51", N}, {"53", N}, {"60", S}, {"61", N}, {"70", N}, {"90", N}};
        for (const auto &c : csts) QTest::addRow("CST %s", c.c) << "CST" << c.c << c.st;
        QTest::newRow("CSOSN com brancos") << "CSOSN" << " 500\n" << S;
        QTest::newRow("CST com brancos") << "CST" << "\t60 " << S;
        // The codes are of different tables: 60 is no CSOSN, 500 no CST.
        QTest::newRow("60 como CSOSN") << "CSOSN" << "60" << N;
        QTest::newRow("500 como CST") << "CST" << "500" << N;
        QTest::newRow("CST com a origem na frente") << "CST" << "060" << N;
        QTest::newRow("CSOSN vazio") << "CSOSN" << "" << N;
        QTest::newRow("outro elemento") << "orig" << "60" << N;
    }
    void regra()
    {
        QFETCH(QString, elemento);
        QFETCH(QString, codigo);
        QFETCH(IcmsSt, esperado);
        QCOMPARE(icmsSt::regra(elemento.toStdString(), codigo.toStdString()), esperado);
    }

    // The code is read inside imposto/ICMS only: the CST of PIS, COFINS, IPI
    // and of the reform's IBS/CBS beside it are no ICMS.
    void grupoDoItem_data()
    {
        QTest::addColumn<QByteArray>("det");
        QTest::addColumn<IcmsSt>("esperado");
        const QByteArray prod = "<prod><cProd>1</cProd><CFOP>5405</CFOP></prod>";
        const QByteArray pis = "<PIS><PISAliq><CST>60</CST></PISAliq></PIS>";
        QTest::newRow("ICMSSN500") << prod + "<imposto><ICMS><ICMSSN500><orig>0</orig><CSOSN>500</CSOSN>"
                                             "</ICMSSN500></ICMS></imposto>"
                                   << IcmsSt::Sim;
        QTest::newRow("ICMSSN102") << prod + "<imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN>"
                                             "</ICMSSN102></ICMS>" + pis + "</imposto>"
                                   << IcmsSt::Nao;
        QTest::newRow("ICMS60") << prod + "<imposto><vTotTrib>1.00</vTotTrib><ICMS>\n  <ICMS60><orig>0</orig>"
                                          "<CST>60</CST></ICMS60>\n</ICMS></imposto>"
                                << IcmsSt::Sim;
        QTest::newRow("ICMSST de repasse") << prod + "<imposto><ICMS><ICMSST><orig>0</orig><CST>60</CST>"
                                                     "</ICMSST></ICMS></imposto>"
                                           << IcmsSt::Sim;
        QTest::newRow("ICMS10 do substituto") << prod + "<imposto><ICMS><ICMS10><orig>0</orig><CST>10</CST>"
                                                        "</ICMS10></ICMS></imposto>"
                                              << IcmsSt::Nao;
        QTest::newRow("ICMSSN202 do substituto") << prod + "<imposto><ICMS><ICMSSN202><CSOSN>202</CSOSN>"
                                                           "</ICMSSN202></ICMS></imposto>"
                                                 << IcmsSt::Nao;
        QTest::newRow("código em CDATA e entidade")
            << prod + "<imposto><ICMS><ICMSSN500><CSOSN><![CDATA[5]]>&#48;0</CSOSN></ICMSSN500></ICMS></imposto>"
            << IcmsSt::Sim;
        QTest::newRow("só PIS com CST 60") << prod + "<imposto>" + pis + "</imposto>" << IcmsSt::Nao;
        QTest::newRow("ISSQN, sem ICMS") << prod + "<imposto><ISSQN><vBC>1</vBC></ISSQN></imposto>" << IcmsSt::Nao;
        QTest::newRow("sem imposto") << prod << IcmsSt::Nao;
        QTest::newRow("grupo sem código") << prod + "<imposto><ICMS><ICMS00><vBC>1.00</vBC></ICMS00></ICMS></imposto>"
                                          << IcmsSt::Nao;
        QTest::newRow("CST de IBS/CBS ao lado")
            << prod + "<imposto><ICMS><ICMS00><CST>00</CST></ICMS00></ICMS><IBSCBS><CST>000</CST></IBSCBS></imposto>"
            << IcmsSt::Nao;
    }
    void grupoDoItem()
    {
        QFETCH(QByteArray, det);
        QFETCH(IcmsSt, esperado);
        QCOMPARE(daNota(det), esperado);
    }

    // The company's establishment on the document: the issuer of its own exits
    // and entries, the recipient of a customer's return.
    void estabelecimento_data()
    {
        QTest::addColumn<QString>("emitente");
        QTest::addColumn<QString>("destinatario");
        QTest::addColumn<TipoDocumento>("tipo");
        QTest::addColumn<QString>("esperado");
        const QString empresa = "11222333000181", filial = "12ABC34501DE35", cliente = "44555666000172";
        QTest::newRow("venda") << empresa << "12345678909" << TipoDocumento::Venda << empresa;
        QTest::newRow("venda sem destinatário") << filial << "" << TipoDocumento::Venda << filial;
        QTest::newRow("devolução pela entrada da empresa")
            << empresa << cliente << TipoDocumento::DevolucaoPropria << empresa;
        QTest::newRow("devolução emitida pelo cliente")
            << cliente << filial << TipoDocumento::DevolucaoCliente << filial;
        QTest::newRow("emitente pessoa física") << "12345678909" << "" << TipoDocumento::Venda << "";
        QTest::newRow("sem emitente") << "" << "" << TipoDocumento::Venda << "";
        QTest::newRow("CNPJ com máscara não é o do arquivo")
            << "11.222.333/0001-81" << "" << TipoDocumento::Venda << "";
    }
    void estabelecimento()
    {
        QFETCH(QString, emitente);
        QFETCH(QString, destinatario);
        QFETCH(TipoDocumento, tipo);
        QFETCH(QString, esperado);
        QCOMPARE(QString::fromStdString(icmsSt::estabelecimento(emitente.toStdString(), destinatario.toStdString(), tipo)),
                 esperado);
    }
};

QTEST_MAIN(TstIcmsSt)
#include "tst_icms_st.moc"
