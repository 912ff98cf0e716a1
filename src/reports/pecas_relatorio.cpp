#include "reports/pecas_relatorio.h"

#include "app/u_dm.h"

namespace relatorio {

Fonte f8(bool negrito) { return Fonte{true, 11, negrito, false}; }
Fonte f10(bool negrito) { return Fonte{true, 13, negrito, false}; }

void numeroDaPagina(Banda &cabecalho, double y)
{
    Controle pg = rotulo(506, y, 116, 16, QStringLiteral("PÁGINA Nº:"), f10());
    pg.tituloPlanilha = QStringLiteral("-");
    cabecalho.controles << pg << numeroPagina(622, y, 90, 16, Fonte{false, 13, false, false});
}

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

void rodape(Banda &b)
{
    b.altura = 30;
    b.controles << linha(9, 4, 699);
    b.controles << rotulo(252, 10, 184, 14, QStringLiteral(" quiranto {PIS/COFINS}"), f8(), Alinha::Centro);
}

}
