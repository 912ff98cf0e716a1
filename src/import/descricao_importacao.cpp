#include "import/descricao_importacao.h"

#include "base/dialogos.h"

void MensagemJanela::mostra() const
{
    if (estilo) caixaMensagem(texto, titulo, *estilo);
    else mensagemSimples(texto);
}

DescricaoImportacao descricaoNfe()
{
    DescricaoImportacao d;
    d.objeto = QStringLiteral("FrmNFE");
    d.titulo = QStringLiteral("Importar XML (NFE)");
    d.faixa = QStringLiteral("IMPORTAR XML (NFE)");
    d.botaoCarregar = QStringLiteral("CARREGAR XML");
    d.rotulosTotais = {QStringLiteral("ITENS"), QStringLiteral("R$ BRUTO"), QStringLiteral("R$ MONOFÁSICOS"),
                       QStringLiteral("%MONOFÁSICOS"), QStringLiteral("ECONOMIA PREVISTA R$")};
    d.ultimaColuna = QStringLiteral("nNFE");
    d.tipo = QStringLiteral("NFE");
    d.regra = regraNfe();
    d.previaVazia = {QStringLiteral("Não há registro para analisar."), QStringLiteral("Quirantor 0.1"),
                     Estilo::Informacao};
    d.salvos = {QStringLiteral("Registros salvos com sucesso"), QStringLiteral("Quiranto 1.0"), Estilo::Informacao};
    d.excluidos = {QStringLiteral("Registros excluídos com sucesso"), QStringLiteral("Quiranto 1.0"),
                   Estilo::Informacao};
    return d;
}

DescricaoImportacao descricaoNfce()
{
    DescricaoImportacao d;
    d.objeto = QStringLiteral("FrmNFCE");
    d.titulo = QStringLiteral("Importar XML (NFCE)");
    d.faixa = QStringLiteral("IMPORTAR XML (NFCE)");
    d.botaoCarregar = QStringLiteral("CARREGAR");
    d.rotulosTotais = {QStringLiteral("ITENS"), QStringLiteral("R$ BRUTO"), QStringLiteral("R$ MONO"),
                       QStringLiteral("%MONO"), QStringLiteral("ECONOMIA PREVISTA R$")};
    d.ultimaColuna = QStringLiteral("NNFE");
    d.tipo = QStringLiteral("NFCE");
    d.regra = regraNfce();
    d.previaVazia = {QStringLiteral("não há registro para analisar."), QString(), std::nullopt};
    d.salvos = {QStringLiteral("Salvo com sucesso"), QString(), std::nullopt};
    d.excluidos = {QStringLiteral("registros excluídos com sucesso"), QString(), std::nullopt};
    d.importacaoConcluida = QStringLiteral("Importação realizada com sucesso");
    return d;
}

DescricaoImportacao descricaoCfe()
{
    DescricaoImportacao d = descricaoNfe();
    d.objeto = QStringLiteral("FrmCFE");
    d.titulo = QStringLiteral("Importar XML (CF-e SAT)");
    d.faixa = QStringLiteral("IMPORTAR XML (CF-e SAT)");
    d.ultimaColuna = QStringLiteral("nCFe");
    d.tipo = QStringLiteral("CFE");
    d.regra = regraCfe();
    return d;
}
