#include "reports/pecas_relatorio.h"

#include "app/u_dm.h"
#include "base/cnpj.h"
#include "base/formatos.h"
#include "base/relogio.h"

namespace relatorio {

Fonte f8(bool negrito) { return Fonte{true, 11, negrito, false}; }
Fonte f10(bool negrito) { return Fonte{true, 13, negrito, false}; }

void numeroDaPagina(Banda &cabecalho, double y)
{
    Controle pg = rotulo(506, y, 116, 16, QStringLiteral("PÁGINA Nº:"), f10());
    pg.tituloPlanilha = QStringLiteral("-");
    cabecalho.controles << pg << numeroPagina(622, y, 90, 16, Fonte{false, 13, false, false});
}

void topoDaPagina(Banda &cabecalho, const QString &titulo, const Controle &projeto, const TextosPerito &perito)
{
    cabecalho.controles << rotulo(7, 2, 300, 14, QStringLiteral("QUIRANTO VERSÃO 0.1"), f8(true));
    numeroDaPagina(cabecalho, 1);
    cabecalho.controles << rotulo(7, 18, 711, 16, titulo, f10());
    cabecalho.controles << rotulo(7, 40, 114, 16, QStringLiteral("PROJETO Nº:"), f10());
    cabecalho.controles << projeto;
    cabecalho.controles << rotulo(344, 40, 152, 16, QStringLiteral("PROFISSIONAL:"), f10());
    cabecalho.controles << rotulo(496, 42, 222, 14, perito.nome, f8(true));
}

Controle numeroDoProjeto(int projeto) { return rotulo(121, 42, 200, 14, QString::number(projeto), f8()); }

Controle numeroDoProjetoNaColuna(const QString &coluna) { return campo(121, 42, 200, 14, coluna, f8()); }

void setaPerito(TextosPerito &t)
{
    Consulta q(QStringLiteral("select ID, NOME, CONSELHO, UF, REGISTRO, CATEGORIA from PERITO"));
    q.executa();
    if (!q.proximo()) return;
    t.nome = q.texto(QStringLiteral("NOME"));
    t.registro = q.texto(QStringLiteral("CONSELHO")) + u'-' + q.texto(QStringLiteral("UF")) + u' '
                 + q.texto(QStringLiteral("REGISTRO"));
    t.categoria = q.texto(QStringLiteral("CATEGORIA"));
}

void assinatura(Banda &b, double y, const TextosPerito &perito)
{
    b.controles << linha(9, y, 237);
    b.controles << rotulo(9, y + 3, 237, 14, QStringLiteral("assinatura profissional"), Fonte{true, 11, false, true},
                         Alinha::Centro);
    b.controles << rotulo(9, y + 18, 237, 14, perito.nome, f8(true), Alinha::Centro);
    b.controles << rotulo(9, y + 32, 237, 14, perito.categoria, f8(true), Alinha::Centro);
    b.controles << rotulo(9, y + 46, 237, 14, perito.registro, f8(true), Alinha::Centro);
}

double notas(Banda &b, double y, const QStringList &notas)
{
    // the notes' font is monospaced: 105 characters fill the band's 699
    constexpr int COLUNAS = 105;
    const Fonte fonte{true, 11, false, true};
    for (const QString &nota : notas) {
        QString resto = nota;
        bool primeira = true;
        while (!resto.isEmpty()) {
            const int cabe = primeira ? COLUNAS : COLUNAS - 2;
            qsizetype corte = resto.size();
            if (resto.size() > cabe) {
                corte = resto.lastIndexOf(u' ', cabe);
                if (corte <= 0) corte = cabe;
            }
            b.controles << rotulo(9, y, 699, 14, (primeira ? QString() : QStringLiteral("  ")) + resto.left(corte).trimmed(),
                                  fonte);
            y += 14;
            resto = resto.mid(corte).trimmed();
            primeira = false;
        }
    }
    return y;
}

Caso leCaso(int projeto)
{
    Caso c;
    Consulta q(QStringLiteral("select REQUERENTE, CNPJ from PERICIA where ID = :ID"));
    q.bind(QStringLiteral("ID"), projeto).executa();
    if (q.proximo()) {
        c.requerente = q.texto(QStringLiteral("REQUERENTE"));
        c.cnpj = cnpj::formata(q.texto(QStringLiteral("CNPJ")));
    }
    if (c.cnpj.isEmpty()) c.cnpj = QStringLiteral("NÃO INFORMADO");
    c.emissao = formatos::data(relogio::agora().date());
    return c;
}

void linhasDoCaso(Banda &cab, double y, const Caso &caso, const QString &periodo)
{
    constexpr double ALTURA = 36;
    for (Controle &c : cab.controles)
        if (c.caixa.y() >= y) c.caixa.translate(0, ALTURA);
    cab.altura += ALTURA;
    cab.controles << rotulo(7, y, 114, 16, QStringLiteral("REQUERENTE:"), f10());
    cab.controles << rotulo(121, y + 2, 222, 14, caso.requerente, f8(true));
    cab.controles << rotulo(344, y, 152, 16, QStringLiteral("CNPJ:"), f10());
    cab.controles << rotulo(496, y + 2, 222, 14, caso.cnpj, f8(true));
    double x = 7;
    if (!periodo.isEmpty()) {
        cab.controles << rotulo(7, y + 18, 114, 16, QStringLiteral("PERÍODO:"), f10());
        cab.controles << rotulo(121, y + 20, 222, 14, periodo, f8());
        x = 344;
    }
    cab.controles << rotulo(x, y + 18, x == 7 ? 114 : 152, 16, QStringLiteral("EMITIDO EM:"), f10());
    cab.controles << rotulo(x == 7 ? 121 : 496, y + 20, 222, 14, caso.emissao, f8());
}

void rodape(Banda &b)
{
    b.altura = 30;
    b.controles << linha(9, 4, 699);
    b.controles << rotulo(252, 10, 184, 14, QStringLiteral(" quiranto {PIS/COFINS}"), f8(), Alinha::Centro);
}

}
