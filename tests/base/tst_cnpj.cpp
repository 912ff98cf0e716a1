/*
 * Checks how a CNPJ is read, completed, validated and formatted, and which access keys are
 * accepted. cnpj::le is the tolerant entry, taking masks, outer blanks and lower case and
 * returning the bare fourteen characters or nothing; valido and chaveAcesso work on text already
 * in that bare form. The same two example numbers, one numeric and one with letters, run through
 * the tests so that their results can be compared.
 */
#include "base/cnpj.h"

#include <QTest>

// The company's CNPJ, numeric and alphanumeric, and the access keys that carry it.
class TstCnpj : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void le_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");   // empty: refused
        QTest::newRow("numérico com máscara") << "11.222.333/0001-81" << "11222333000181";
        QTest::newRow("numérico sem máscara") << "11222333000181" << "11222333000181";
        QTest::newRow("dv com resto abaixo de 2") << "08723218000186" << "08723218000186";
        // Each character counts as its ASCII code minus 48, so digits keep their value and A, B, C
        // are 17, 18, 19. With the weights 5 4 3 2 9 8 7 6 5 4 3 2, the twelve characters add up
        // to 459, which leaves 8 when divided by 11, and 11 - 8 gives the first digit, 3. Weights
        // starting at 6 over thirteen characters give 424, remainder 6, second digit 5.
        QTest::newRow("alfanumérico da RFB") << "12.ABC.345/01DE-35" << "12ABC34501DE35";
        QTest::newRow("letras minúsculas") << "12abc34501de35" << "12ABC34501DE35";
        QTest::newRow("brancos em volta") << "  12ABC34501DE35 " << "12ABC34501DE35";
        QTest::newRow("primeiro dv errado") << "11222333000191" << "";
        QTest::newRow("segundo dv errado") << "11222333000182" << "";
        QTest::newRow("alfanumérico com dv errado") << "12ABC34501DE36" << "";
        // A letter read as its digit value would pass: "A" is 17, not 1.
        QTest::newRow("letra no lugar do dígito") << "1A222333000181" << "";
        // Letters may appear in the first twelve places only; the two check digits stay numeric.
        QTest::newRow("letra no dv") << "12ABC34501DE3A" << "";
        QTest::newRow("curto") << "1122233300018" << "";
        QTest::newRow("longo") << "112223330001810" << "";
        // Needs a rule of its own: the weighted sum of zeros is 0, which gives the check digits
        // 00, so the arithmetic alone would accept it.
        QTest::newRow("todos iguais") << "00000000000000" << "";
        QTest::newRow("todos uns") << "11111111111111" << "";
        QTest::newRow("acento") << "12ÁBC34501DE35" << "";
        QTest::newRow("outro símbolo") << "11222333_000181" << "";
        QTest::newRow("vazio") << "" << "";
    }
    void le()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        const std::optional<QString> c = cnpj::le(texto);
        // A refusal becomes an empty string, matching the empty column in the table.
        QCOMPARE(c.value_or(QString()), esperado);
        if (c) QVERIFY(cnpj::valido(c->toStdString()));
    }

    // Every base of twelve characters gets the two digits that make it valid.
    void digitosFecham()
    {
        for (const char *base : {"112223330001", "12ABC34501DE", "ZZZZZZZZ0001", "A1B2C3D4E5F6", "000000000001"}) {
            const QString b = QString::fromLatin1(base);
            const QString dv = cnpj::digitos(b);
            QCOMPARE(dv.size(), 2);
            QVERIFY2(cnpj::valido((b + dv).toStdString()), base);
            // Any other pair of digits is wrong.
            const QString outro = QString::number((dv.toInt() + 1) % 100).rightJustified(2, u'0');
            // The digits plus one: "35" is tried as "36". The remainder by 100 and the zero
            // padding keep it at two characters, so that it is refused for its value and not for
            // its length.
            QVERIFY(!cnpj::valido((b + outro).toStdString()));
        }
        QCOMPARE(cnpj::digitos(u"12ABC34501DE"), QStringLiteral("35"));
        QCOMPARE(cnpj::digitos(u"112223330001"), QStringLiteral("81"));
    }

    void formata()
    {
        QCOMPARE(cnpj::formata("12ABC34501DE35"), QStringLiteral("12.ABC.345/01DE-35"));
        QCOMPARE(cnpj::formata("11222333000181"), QStringLiteral("11.222.333/0001-81"));
        // Empty input gives empty output, not a mask without digits.
        QCOMPARE(cnpj::formata(""), QString());
        QCOMPARE(cnpj::raiz("12ABC34501DE35"), QStringLiteral("12ABC345"));
    }

    void chaveAcesso_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<bool>("valida");
        QTest::newRow("numérica") << "35190311222333000181550010000000011000000010" << true;
        QTest::newRow("CNPJ alfanumérico") << "3526071 2ABC34501DE35650010000000011000000010" << false;
        // The literals are joined by the compiler; the split shows the CNPJ in characters 7 to 20
        // of the 44, the only stretch where letters are accepted. The two rows after this one put
        // a letter before it and after it.
        QTest::newRow("CNPJ alfanumérico sem espaço") << "352607" "12ABC34501DE35" "650010000000011000000010" << true;
        QTest::newRow("letra fora do CNPJ") << "35A90311222333000181550010000000011000000010" << false;
        QTest::newRow("letra no número") << "3519031122233300018155001000000001100000001A" << false;
        // cnpj::le would raise these letters to upper case, but a key is checked as it stands.
        QTest::newRow("minúscula no CNPJ") << "352607" "12abc34501de35" "650010000000011000000010" << false;
        QTest::newRow("43 caracteres") << "3519031122233300018155001000000001100000001" << false;
    }
    void chaveAcesso()
    {
        QFETCH(QString, chave);
        QFETCH(bool, valida);
        QCOMPARE(cnpj::chaveAcesso(chave.toStdString()), valida);
    }
};

QTEST_GUILESS_MAIN(TstCnpj)
#include "tst_cnpj.moc"
