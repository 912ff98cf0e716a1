#include "tools/textos_legais.h"

namespace textosLegais {

namespace {

const char *const LEI = R"(SEGREGAÇÃO DA RECEITA DE PRODUTOS MONOFÁSICOS NO SIMPLES NACIONAL

A regra
A microempresa ou empresa de pequeno porte optante pelo Simples Nacional que revende, no atacado ou no varejo, produtos sujeitos à tributação concentrada em uma única etapa (monofásica) da Contribuição para o PIS/Pasep e da Cofins não paga de novo essas contribuições sobre a receita dessa revenda: elas já foram cobradas, com alíquotas maiores, do fabricante ou do importador. Para isso, a empresa deve informar essa receita em separado (segregada) ao apurar o valor devido no mês, de modo que os percentuais de PIS/Pasep e de Cofins que compõem a alíquota do Simples Nacional deixem de ser aplicados sobre ela. Os demais tributos do regime continuam calculados sobre a receita total.

Base legal
- Lei Complementar nº 123, de 14 de dezembro de 2006, art. 18, § 4º, inciso IV, na redação dada pela Lei Complementar nº 128, de 19 de dezembro de 2008: o contribuinte deve considerar destacadamente, para fim de pagamento, as receitas da venda de mercadorias sujeitas a substituição tributária e a tributação monofásica.
- A mesma regra está hoje no art. 18, § 4º-A, inciso I, da Lei Complementar nº 123/2006, na redação dada pela Lei Complementar nº 147, de 7 de agosto de 2014, que manda segregar as receitas de operações sujeitas à tributação concentrada em uma única etapa (monofásica).
- Lei Complementar nº 123/2006, art. 18, §§ 12 a 14: na apuração do valor devido, não se cobram os percentuais relativos aos tributos que já sofreram tributação monofásica.
- A tributação monofásica de cada grupo de produtos vem de leis próprias, entre elas a Lei nº 10.147/2000 (medicamentos, produtos de perfumaria, de toucador e de higiene pessoal) e a Lei nº 10.485/2002 (máquinas, veículos, autopeças, pneus e câmaras de ar).

Este texto resume as normas para orientar o usuário; não substitui as publicações oficiais.
)";

const char *const CONSULTA_2017 = R"(<h3>Solução de Consulta Cosit nº 225, de 12 de maio de 2017</h3>
<p><b>Órgão:</b> Coordenação-Geral de Tributação (Cosit) da Secretaria da Receita Federal do Brasil.</p>
<p><b>Assunto:</b> Simples Nacional. Revenda de mercadoria sujeita à tributação concentrada (monofásica).
Redução da alíquota no Simples Nacional.</p>
<p><b>A consulta:</b> uma empresa optante pelo Simples Nacional, do comércio de medicamentos, cosméticos,
produtos de higiene pessoal, águas e refrigerantes, perguntou se podia excluir da alíquota do Simples
Nacional os percentuais do PIS/Pasep e da Cofins na revenda desses produtos.</p>
<p><b>Conclusão, em resumo:</b> a empresa do Simples Nacional que vende produto sujeito à tributação
concentrada do PIS/Pasep e da Cofins deve segregar a receita dessa venda, indicando a tributação
concentrada; com isso, os percentuais dessas duas contribuições são desconsiderados no cálculo do
Simples Nacional. Os valores dos demais tributos do regime continuam calculados sobre a receita total
da venda desses produtos.</p>
<p><b>Dispositivos citados pela solução:</b> Lei Complementar nº 123/2006, art. 18, § 4º-A, inciso I;
Lei nº 10.147/2000, arts. 1º, inciso I, e 2º; Lei nº 10.833/2003, arts. 58-A, 58-B, 58-I e 58-M;
Resolução CGSN nº 94/2011, art. 25-A, §§ 6º e 7º.</p>
<p><i>Resumo feito para este programa. O texto integral está no Sistema Normas da Receita Federal
(normas.receita.fazenda.gov.br), pela pesquisa do número e do ano do ato.</i></p>
)";

const char *const CONSULTA_2016 = R"(SOLUÇÃO DE CONSULTA Nº 99, DE 30 DE MARÇO DE 2011
Órgão: Divisão de Tributação da Superintendência Regional da Receita Federal do Brasil na 9ª Região Fiscal (Disit/SRRF09). Publicada no Diário Oficial da União de 7 de abril de 2011.

Assunto: Contribuição para o PIS/Pasep e Cofins. Venda, por comerciante, de pneus novos e câmaras de ar de borracha importados por encomenda.

Conclusão, em resumo:
- A receita de venda de pneus novos de borracha e de câmaras de ar de borracha obtida pelo comerciante que encomendou a importação está sujeita à alíquota zero da Contribuição para o PIS/Pasep e da Cofins: a contribuição maior é cobrada uma só vez, do fabricante ou do importador (tributação concentrada da Lei nº 10.485/2002).
- Quem apura as contribuições pelo regime não cumulativo não pode descontar créditos sobre os produtos monofásicos comprados para revenda, sobre o frete dessa revenda, sobre insumos nem sobre a depreciação do imobilizado; pode descontar créditos de outras despesas previstas em lei (como energia elétrica e aluguéis), e os créditos admitidos ligados a vendas com alíquota zero podem ser compensados ou ressarcidos.

Dispositivos citados pela solução, entre outros: Lei nº 10.485/2002, art. 5º; Lei nº 10.637/2002, arts. 2º e 3º; Lei nº 10.833/2003, arts. 3º e 15; Lei nº 11.033/2004, art. 17; Lei nº 11.116/2005, art. 16.

Resumo feito para este programa; consulte o texto integral no Sistema Normas da Receita Federal.
)";

const char *const CONSULTA_2010 = R"(SOLUÇÃO DE CONSULTA Nº 69, DE 2010
Órgão: Secretaria da Receita Federal do Brasil.

Assunto: Simples Nacional. Empresa optante que vende autopeças sujeitas à tributação monofásica da Contribuição para o PIS/Pasep e da Cofins.

Conclusão, em resumo: a receita da revenda de autopeças sujeitas à tributação concentrada (Lei nº 10.485/2002) obtida por microempresa ou empresa de pequeno porte do Simples Nacional deve ser informada em destaque, e sobre ela não se aplicam os percentuais do PIS/Pasep e da Cofins que compõem a alíquota do Simples Nacional; os demais tributos do regime incidem normalmente sobre essa receita.

Base: Lei Complementar nº 123/2006, art. 18, § 4º, inciso IV, na redação da Lei Complementar nº 128/2008.

Resumo feito para este programa; confira o texto publicado no Diário Oficial da União, pelo número e ano do ato, no Sistema Normas da Receita Federal.
)";

const char *const CONSULTA_2012 = R"(SOLUÇÃO DE CONSULTA Nº 6, DE 2012
Órgão: Superintendência Regional da Receita Federal do Brasil (Divisão de Tributação).

Assunto: Simples Nacional. Valor devido sobre a receita de mercadorias sujeitas à tributação monofásica da Contribuição para o PIS/Pasep e da Cofins.

Conclusão, em resumo: no cálculo do valor devido no Simples Nacional, a receita da venda de mercadorias sujeitas à tributação monofásica deve ser segregada, e o valor devido é reduzido pela exclusão dos percentuais do PIS/Pasep e da Cofins sobre essa receita; ela continua a compor a base de cálculo dos demais tributos do regime.

Base: Lei Complementar nº 123/2006, art. 18, § 4º, inciso IV, e §§ 12 a 14, na redação da Lei Complementar nº 128/2008.

Resumo feito para este programa; confira o texto publicado no Diário Oficial da União, pelo número e ano do ato, no Sistema Normas da Receita Federal.
)";

const char *const INTRODUCAO_LICENCA = R"(<h3>Licença do software e direitos</h3>
<p>O <b>QUIRANTO {PIS/COFINS}</b> é distribuído sob a <b>Licença MIT</b>, reproduzida abaixo no seu texto
original, em inglês. Em resumo: qualquer pessoa pode usar, copiar, modificar, juntar a outros programas,
publicar, distribuir, sublicenciar e vender cópias do programa, desde que mantenha em todas as cópias o
aviso de direitos autorais e esta licença. O programa é fornecido "no estado em que se encontra", sem
garantia de qualquer tipo, e os autores não respondem por danos decorrentes do seu uso.</p>
<p>Os resultados dependem dos dados informados pelo usuário (notas fiscais, alíquotas mensais e tabela de
NCM monofásicos). Conferir os cálculos e decidir sobre seu uso em pedidos de restituição ou compensação
cabe ao profissional que os assina.</p>
)";

const char *const TERCEIROS = R"(<h3>Bibliotecas de terceiros e código-fonte</h3>
<p>O programa usa bibliotecas de terceiros, cada uma sob a sua própria licença: <b>Qt</b> 6.4.2 (GNU LGPL
versão 3), <b>poppler</b> 22.12.0, que lê os extratos do PGDAS-D em PDF (GNU GPL versão 2 ou 3),
<b>SQLite</b> 3.40.1 (domínio público), pugixml 1.13 (MIT), libcsv 3.0.3 (GNU LGPL 2.1 ou posterior),
libxlsxwriter 1.1.4 (BSD de 2 cláusulas), minizip 1.1 e zlib 1.2.13 (licença zlib), FreeType 2.12.1
(FreeType License), OpenSSL 3.0 (Apache 2.0), as bibliotecas de execução do GCC (GNU GPL 3 com a GCC
Runtime Library Exception) e do MinGW-w64, e as fontes DejaVu (licença da Bitstream Vera). Os textos
completos dessas licenças acompanham o programa na pasta <b>licencas</b> da instalação no Windows
(LICENCAS.txt resume a lista) e, no Linux, em /usr/share/doc de cada pacote.</p>
<p><b>Por causa do poppler, licenciado pela GNU General Public License, o programa distribuído como um
todo (o QUIRANTO {PIS/COFINS} junto com essas bibliotecas) é software livre sob a GNU GPL versão 3.</b>
Quem o recebe pode usá-lo, estudá-lo, modificá-lo e redistribuí-lo nos termos dessa licença, sem
garantia de qualquer tipo. O código do próprio QUIRANTO continua também sob a Licença MIT acima.</p>
<p><b>Código-fonte:</b> o código-fonte completo de cada versão do programa, com os arquivos que o
compilam e montam o instalador do Windows, é disponibilizado no site oficial,
https://www.quiranto.com.br. As bibliotecas são as dos pacotes-fonte do Debian 12 (bookworm) nas
versões citadas (https://sources.debian.org e https://snapshot.debian.org), compiladas para o Windows
sem alterações pelo script make-sdk.sh que acompanha o código-fonte. Por três anos a partir do
recebimento de uma versão, qualquer pessoa pode pedir, pelo site oficial, uma cópia completa desse
código-fonte em meio digital, pelo custo da entrega.</p>
)";

}

QList<Pagina> paginas()
{
    return {
        {QStringLiteral("Lei"), QStringLiteral("pgLei"), QString::fromUtf8(LEI), false},
        {QStringLiteral("Consulta 2017"), QStringLiteral("pgConsulta2017"), QString::fromUtf8(CONSULTA_2017), true},
        {QStringLiteral("Consulta 2016"), QStringLiteral("pgConsulta2016"), QString::fromUtf8(CONSULTA_2016), false},
        {QStringLiteral("Consulta 2010"), QStringLiteral("pgConsulta2010"), QString::fromUtf8(CONSULTA_2010), false},
        {QStringLiteral("Consulta 2012"), QStringLiteral("pgConsulta2012"), QString::fromUtf8(CONSULTA_2012), false},
    };
}

QString introducaoLicenca() { return QString::fromUtf8(INTRODUCAO_LICENCA); }

QString terceiros() { return QString::fromUtf8(TERCEIROS); }

}
