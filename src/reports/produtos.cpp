#include "reports/produtos.h"

#include "app/instrucao.h"
#include "app/u_dm.h"
#include "base/competencia.h"
#include "reports/pecas_relatorio.h"

namespace produtos {

using namespace relatorio;

namespace {

// "TOTAL PRODUTOS:" and "TOTAL:" with their aggregates, for a group or the report.
void totais(Banda &b, double y)
{
    b.controles << rotulo(9, y + 1, 130, 14, QStringLiteral("TOTAL PRODUTOS:"), f8(true));
    b.controles << agregado(141, y, 120, 16, QStringLiteral("CODPROD"), Info::Contagem, f10());
    b.controles << rotulo(414, y + 1, 60, 14, QStringLiteral("TOTAL:"), f8(true));
    b.controles << agregado(483, y, 108, 16, QStringLiteral("VALOR"), Info::Soma, f10(), Alinha::Direita, MASCARA_VALOR);
}

Layout layout()
{
    Layout l;
    l.titulo = TITULO;

    Banda &cab = l.cabecalhoPagina;
    cab.altura = 69;
    cab.controles << rotulo(7, 2, 300, 16, QStringLiteral("QUIRANTO PIS/COFINS"), f10());
    numeroDaPagina(cab, 2);
    cab.controles << rotulo(7, 20, 711, 16, TITULO, f10());
    cab.controles << rotulo(7, 40, 114, 16, QStringLiteral("PROJETO Nº:"), f10());
    cab.controles << campo(121, 42, 200, 14, QStringLiteral("PERICIA"), f8());
    cab.controles << linha(7, 64, 699);

    l.chaveGrupo = {QStringLiteral("ANOMES")};
    Banda &cg = l.cabecalhoGrupo;
    cg.altura = 27;
    // x and width of each column, the title over it and the field under it.
    const struct { double x, w; const char *t; } titulos[] = {
        {9, 67, "Cod Prod"}, {82, 176, "Descrição"}, {264, 46, "MES/ANO"}, {316, 32, "TIPO"}, {350, 74, "VALOR"},
        {432, 54, "NCM"}, {492, 32, "MONO"}, {530, 122, "ESTABELECIMENTO"}, {656, 48, "ICMS-ST"}};
    for (const auto &t : titulos) cg.controles << rotulo(t.x, 7, t.w, 14, QString::fromUtf8(t.t), f8(true));
    cg.controles << linha(7, 24, 699);

    Banda &det = l.detalhe;
    det.altura = 22;
    det.controles << campo(titulos[0].x, 4, titulos[0].w, 14, QStringLiteral("CODPROD"), f8());
    det.controles << campo(titulos[1].x, 4, titulos[1].w, 14, QStringLiteral("DESCRICAO"), f8());
    det.controles << campo(titulos[2].x, 4, titulos[2].w, 14, QStringLiteral("ANOMES"), f8());
    det.controles << campo(titulos[3].x, 4, titulos[3].w, 14, QStringLiteral("TIPO"), f8(true));
    det.controles << campo(titulos[4].x, 4, titulos[4].w, 14, QStringLiteral("VALOR"), f8(), Alinha::Direita, MASCARA_VALOR);
    det.controles << campo(titulos[5].x, 4, titulos[5].w, 14, QStringLiteral("NCM"), f8());
    det.controles << campo(titulos[6].x, 4, titulos[6].w, 14, QStringLiteral("MONO"), f8());
    det.controles << campo(titulos[7].x, 4, titulos[7].w, 14, QStringLiteral("ESTABELECIMENTO"), f8());
    det.controles << campo(titulos[8].x, 4, titulos[8].w, 14, QStringLiteral("ICMSST"), f8(), Alinha::Centro);

    for (int k = 0; k < det.controles.size(); ++k) det.controles[k].tituloPlanilha = cg.controles[k].texto;

    Banda &rg = l.resumoGrupo;
    rg.altura = 39;
    rg.controles << linha(7, 4, 699);
    totais(rg, 13);

    Banda &res = l.resumo;
    res.altura = 46;
    totais(res, 6);
    res.controles << rotulo(9, 28, 690, 14, NOTA_MANUAL, f8());
    return l;
}

}

namespace {

// The listing reads every item of the project through the index, one table
// look-up each in index order: with the file mapped, those reads are memory
// reads instead of a system call each. Only for this read, so the rest of the
// program keeps plain reads.
class ArquivoMapeado {
public:
    explicit ArquivoMapeado(sqlite3 *db) : m_db(db) { sqlite3_exec(m_db, "PRAGMA mmap_size = 4294967296", nullptr, nullptr, nullptr); }
    ~ArquivoMapeado() { sqlite3_exec(m_db, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr); }
    ArquivoMapeado(const ArquivoMapeado &) = delete;
    ArquivoMapeado &operator=(const ArquivoMapeado &) = delete;

private:
    sqlite3 *m_db;
};

}

namespace {

// "MM/AAAA A MM/AAAA" of the first and last months of the project's items.
QString periodoDosItens(int projeto)
{
    Consulta q(QStringLiteral("select min(ANOMES) as DE, max(ANOMES) as ATE from QUIRANTO "
                              "where PERICIA = :PERICIA and length(ANOMES) = 6"));
    q.bind(QStringLiteral("PERICIA"), projeto).executa();
    if (!q.proximo() || q.valor(QStringLiteral("DE")).isNull()) return {};
    return Competencia::mesAnoDe(q.texto(QStringLiteral("DE"))) + QStringLiteral(" A ")
           + Competencia::mesAnoDe(q.texto(QStringLiteral("ATE")));
}

}

std::shared_ptr<Documento> prepara(int projeto)
{
    ArquivoMapeado mapa(motorSqlite());
    // A mark the user decided shows a "*" after it.
    // The establishment with the mask of cnpj::formata; both facts empty for an
    // item saved before they were kept.
    Instrucao q(motorSqlite(), "select CODPROD, DESCRICAO, TIPO,  ANOMES, VALOR , PERICIA, NCM, "
                               "MONO || case when MANUAL = 'S' then '*' else '' end as MONO, "
                               "case when length(ESTABELECIMENTO) = 14 then substr(ESTABELECIMENTO, 1, 2) || '.' || "
                               "substr(ESTABELECIMENTO, 3, 3) || '.' || substr(ESTABELECIMENTO, 6, 3) || '/' || "
                               "substr(ESTABELECIMENTO, 9, 4) || '-' || substr(ESTABELECIMENTO, 13, 2) "
                               "else ifnull(ESTABELECIMENTO, '') end as ESTABELECIMENTO, ifnull(ICMSST, '') as ICMSST "
                               "from QUIRANTO   where PERICIA =:PERICIA     order by TIPO ");
    q.inteiro(q.parametro(":PERICIA"), projeto);
    TabelaRelatorio dados = TabelaRelatorio::daInstrucao(
        q,
        {QStringLiteral("CODPROD"), QStringLiteral("DESCRICAO"), QStringLiteral("TIPO"), QStringLiteral("ANOMES"),
         QStringLiteral("VALOR"), QStringLiteral("PERICIA"), QStringLiteral("NCM"), QStringLiteral("MONO"),
         QStringLiteral("ESTABELECIMENTO"), QStringLiteral("ICMSST")},
        {QStringLiteral("VALOR")});
    Layout l = layout();
    l.nomeArquivo = QStringLiteral("produtos_projeto_%1").arg(projeto);
    linhasDoCaso(l.cabecalhoPagina, 58, leCaso(projeto), periodoDosItens(projeto));
    return std::make_shared<Documento>(std::move(l), std::move(dados));
}

Totais totais(const TabelaRelatorio &dados)
{
    Totais t;
    t.itens = dados.linhas();
    t.valor = dados.soma(dados.coluna(QStringLiteral("VALOR")));
    return t;
}

}
