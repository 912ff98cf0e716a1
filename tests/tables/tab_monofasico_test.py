"""The default monophasic table: its converter, the shipped CSV, and the template
database the build seeds from it with the program's own importer (the import
rules themselves are tested in C++, tests/tables/tst_csv_mono.cpp).

Run by CTest; paths come from the environment (see tests/CMakeLists.txt).
"""

import csv
import os
import sqlite3
import sys
import unittest

FONTE = os.environ.get("QUIRANTO_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(FONTE, "tools"))

import tab_monofasico as tm  # noqa: E402
from tab_monofasico import EXCECAO as E, GERAL as G, SO_EX as X  # noqa: E402

CSV_PADRAO = os.path.join(FONTE, "tabs", "tab_monofasico.csv")
REFERENCIA = os.path.join(os.environ.get("QUIRANTO_REFERENCIA", os.path.join(FONTE, "..", "shared", "reference")),
                          "tabela_4.3.10_efd_contribuicoes.txt")


def le_csv(caminho):
    with open(caminho, newline="", encoding="utf-8") as f:
        linhas = list(csv.reader(f, delimiter=";"))
    return linhas[0], linhas[1:]


class FormasDeNcm(unittest.TestCase):
    def test_formas_lidas(self):
        casos = [
            ("posicao", "22.03", [(G, "2203", "")]),
            ("item", "2207.20.1", [(G, "2207201", "")]),
            ("codigo", "2710.12.59", [(G, "27101259", "")]),
            ("subposicao de um digito", "8527.2", [(G, "85272", "")]),
            ("pontos fora do lugar e ponto final", "e 96.03.21.00.", [(G, "96032100", "")]),
            ("faixa de posicoes", "33.03 a 33.07",
             [(G, "3303", ""), (G, "3304", ""), (G, "3305", ""), (G, "3306", ""), (G, "3307", "")]),
            ("rotulos e separadores", "1 - Posições: 33.03, 33.04 e 33.07; 2- Códigos: 3401.20.10",
             [(G, "3303", ""), (G, "3304", ""), (G, "3307", ""), (G, "34012010", "")]),
            ("excecao de um Ex do codigo", "3401.11.90 (exceto 3401.11.90 Ex 01), 3401.20.10",
             [(G, "34011190", ""), (E, "34011190", "01"), (G, "34012010", "")]),
            ("excecao de Ex de outro codigo", "22.01, exceto os Ex 01 e Ex 02 do código 22.01.10.00",
             [(G, "2201", ""), (E, "22011000", "01"), (E, "22011000", "02")]),
            ("excecao do codigo inteiro", "30.04, exceto 3004.90.46", [(G, "3004", ""), (E, "30049046", "")]),
            ("so Ex", "21.06.90.10 Ex 02", [(X, "21069010", "02")]),
            ("Ex colados ao numero", "2201.10.00 Ex01 e Ex02", [(X, "22011000", "01"), (X, "22011000", "02")]),
            ("Ex seguido de outro codigo", "22.02.90.00 Ex 03 e 22.03", [(X, "22029000", "03"), (G, "2203", "")]),
            ("codigo listado inteiro cobre seu Ex", "3826.00.00 3826.00.00Ex 01", [(G, "38260000", "")]),
            ("codigos em linhas seguidas", "2207.10.00 2207.20.10 2208.90.00 Ex 01",
             [(G, "22071000", ""), (G, "22072010", ""), (X, "22089000", "01")]),
            ("sem NCM", "-", []),
            ("vazio", "   ", []),
        ]
        for nome, texto, esperado in casos:
            with self.subTest(nome):
                self.assertEqual(tm.entradas_ncm(texto), esperado)

    def test_texto_nao_reconhecido_falha(self):
        for texto in ("conforme regulamento", "2710.12.59 a 2710.19.21", "27", "Anexo III da Lei nº 13.097/2015",
                      "Ex 01", "33.07 a 33.03"):
            with self.subTest(texto):
                self.assertRaises(tm.ErroConversao, tm.entradas_ncm, texto)

    def test_remissao_aos_anexos_da_lei_10485(self):
        entradas = tm.entradas_ncm("Anexos I e II da Lei nº 10.485/02")
        pares = {(e[0], e[1], e[2]) for e in entradas}
        self.assertIn((G, "8708", ""), pares)
        self.assertIn((G, "6813", ""), pares)
        self.assertIn((X, "40169990", "03"), pares)
        self.assertIn((X, "40169990", "05"), pares)
        # Annex II codes hold only for the destination their item names: for review.
        self.assertIn((X, "84122110", tm.EX_ANEXO_II), pares)
        self.assertIn((X, "8483601", tm.EX_ANEXO_II), pares)
        self.assertEqual(len([e for e in entradas if e[2] == tm.EX_ANEXO_II]), 15)


class Datas(unittest.TestCase):
    def test_datas(self):
        casos = [
            (tm.data_inicio, "01/2011", "01/01/2011"),
            (tm.data_inicio, "10/2011", "01/10/2011"),
            (tm.data_termino, "09/2011", "30/09/2011"),
            (tm.data_termino, "02/2012", "29/02/2012"),
            (tm.data_termino, "02/2013", "28/02/2013"),
            (tm.data_termino, "12/2015", "31/12/2015"),
            (tm.data_inicio, "14/05/2014", "14/05/2014"),
            (tm.data_termino, "07/03/2013", "07/03/2013"),
        ]
        for f, texto, esperado in casos:
            with self.subTest(texto=texto, funcao=f.__name__):
                self.assertEqual(f(texto), esperado)

    def test_data_invalida_falha(self):
        for texto in ("13/2011", "00/2011", "31/02/2013", "2011", "", "1/2011"):
            with self.subTest(texto):
                self.assertRaises(tm.ErroConversao, tm.data_termino, texto)


LINHA = "|{:<7}|{:<31}|{:<22}|{:<8}|{:<7}|{:<9}|{:<11}|"


def tabela(*linhas):
    return "\n".join(LINHA.format(*l) for l in linhas) + "\n"


class LeituraDaTabela(unittest.TestCase):
    def test_periodos_com_datas_quebradas_e_subperiodos(self):
        texto = tabela(
            ("Código", "Descrição", "NCM", "PIS", "COFINS", "Início", "Término"),
            ("411", "Preparações", "21.06.90.10 Ex 02", "1,49", "6,83", "01/05/201", "31/12/2015"),
            ("", "compostas", "", "", "", "5", ""),
            ("", "", "", "1,58", "7,26", "01/01/201", "31/12/2016"),
            ("", "", "", "", "", "6", ""),
            ("", "", "", "1,86", "8,54", "01/01/201", ""),
            ("", "", "", "", "", "7", ""),
        ) + "|400    |BEBIDAS FRIAS - cabeçalho de uma célula só                                           |\n" + tabela(
            ("105", "Correntes", "-", "5,08", "23,44", "01/2011", ""),
            ("109", "Biodiesel", "3826.00.00", "6,15", "28,32", "01/2012", ""),
        )
        linhas = tm.ler_tabela(texto)
        self.assertEqual([l.codigo for l in linhas], [411, 105, 109])
        self.assertEqual(linhas[0].periodos(),
                         [("01/05/2015", "31/12/2015"), ("01/01/2016", "31/12/2016"), ("01/01/2017", "")])
        self.assertEqual(linhas[2].periodos(), [("01/01/2012", "")])
        # Sub-periods that follow day after day make one validity; the "-" row is left out.
        self.assertEqual(tm.linhas_csv(tm.regras(linhas, suplementos=())),
                         [["38260000", "109 BIODIESEL", "01/01/2012", "", "", "N"],
                          ["21069010", "411 PREPARACOES PARA REFRIGERANTES", "01/05/2015", "", "02", "N"]])

    def test_codigo_mais_longo_de_outro_grupo_passa_a_frente(self):
        texto = tabela(
            ("301", "Veículos", "84.33", "2,00", "9,60", "14/05/2014", ""),
            ("302", "Autopeças", "8433.90.90", "2,30", "10,80", "01/2011", ""),
            ("303", "Autopeças", "8433.90.90", "1,65", "7,60", "01/2011", ""),
        )
        self.assertEqual(tm.linhas_csv(tm.regras(tm.ler_tabela(texto), suplementos=())),
                         [["84339090", "302/303 AUTOPECAS", "01/01/2011", "", "", "N"],
                          ["8433", "301 VEICULOS E MAQUINAS", "14/05/2014", "", "", "N"]])

    def test_codigo_mais_longo_leva_a_vigencia_do_mais_curto(self):
        texto = tabela(
            ("112", "Álcool", "2207.10.00", "1,50", "6,90", "01/2011", "09/2011"),
            ("112", "Álcool", "2207.10", "1,50", "6,90", "10/2011", "30/04/2025"),
            ("117", "Álcool", "2207.10.00", "5,25", "24,15", "01/12/2021", ""),
        )
        self.assertEqual(tm.linhas_csv(tm.regras(tm.ler_tabela(texto), suplementos=())),
                         [["22071000", "112/117 ALCOOL", "01/01/2011", "", "", "N"],
                          ["220710", "112 ALCOOL", "01/10/2011", "30/04/2025", "", "N"]])

    def test_vigencias_separadas_do_mesmo_codigo_falham(self):
        texto = tabela(
            ("401", "Águas", "2201.10.00", "3,50", "16,65", "01/2011", "12/2011"),
            ("401", "Águas", "2201.10.00", "3,50", "16,65", "01/2013", ""),
        )
        self.assertRaises(tm.ErroConversao, tm.regras, tm.ler_tabela(texto), ())

    def test_termino_sem_inicio_falha(self):
        texto = tabela(("101", "Gasolinas", "2710.12.59", "5,08", "23,44", "", "12/2011"))
        self.assertRaises(tm.ErroConversao, tm.regras, tm.ler_tabela(texto), ())


class TabelaEntregue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        titulo, cls.linhas = le_csv(CSV_PADRAO)
        cls.titulo = titulo

    def test_igual_a_conversao_da_referencia(self):
        if not os.path.exists(REFERENCIA):
            self.skipTest("texto de referencia ausente: " + REFERENCIA)
        with open(REFERENCIA, encoding="utf-8") as f:
            convertido = tm.converte(f.read())
        with open(CSV_PADRAO, encoding="ascii", newline="") as f:
            self.assertEqual(convertido, f.read())

    def test_formato(self):
        self.assertEqual(self.titulo, tm.TITULO)
        for l in self.linhas:
            with self.subTest(l):
                self.assertEqual(len(l), 6)
                self.assertRegex(l[0], r"^\d{4,8}$")
                self.assertRegex(l[1], r"^\d{3}")
                self.assertRegex(l[2], r"^\d{2}/\d{2}/\d{4}$")
                self.assertRegex(l[3], r"^(\d{2}/\d{2}/\d{4})?$")
                self.assertIn(l[5], ("S", "N"))
                self.assertFalse(l[4] == "" and l[5] == "S" and not l[0].startswith(("3003", "3004")),
                                 "excecao de codigo inteiro fora do grupo 201")

    def test_codigo_mais_longo_antes_do_mais_curto_que_o_comeca(self):
        escondidas = [(a[0], b[0]) for j, b in enumerate(self.linhas) for a in self.linhas[:j]
                      if b[0].startswith(a[0]) and len(a[0]) < len(b[0])]
        self.assertEqual(escondidas, [])

    def test_excecao_antes_da_linha_geral(self):
        ordem = [(l[0], l[4], l[5]) for l in self.linhas]
        for excecao, geral in [(("34011190", "01", "S"), ("34011190", "", "N")),
                               (("30049046", "", "S"), ("3004", "", "N")),
                               (("30039056", "", "S"), ("3003", "", "N")),
                               (("22011000", "01", "S"), ("2201", "", "N")),
                               (("22029000", "01", "S"), ("2202", "", "N")),
                               (("84339090", "", "N"), ("8433", "", "N")),
                               (("870600", "", "N"), ("8706", "", "N"))]:
            with self.subTest(excecao):
                self.assertLess(ordem.index(excecao), ordem.index(geral))

    def test_linhas_que_nunca_decidem(self):
        # Listed in tabs/FONTES.md: an earlier row of the same code always decides first.
        if not os.path.exists(REFERENCIA):
            self.skipTest("texto de referencia ausente: " + REFERENCIA)
        with open(REFERENCIA, encoding="utf-8") as f:
            lista = tm.regras(tm.ler_tabela(f.read()))
        self.assertEqual(sorted((r.ncm, r.ex, r.excluso) for r in tm.escondidas(lista)),
                         sorted([("34011190", "", "N"), ("40169990", "05", "N"), ("84818099", "02", "N"),
                                 ("22011000", "02", "S"), ("22011000", "", "N"), ("22011000", "01", "N"),
                                 ("22011000", "02", "N"), ("22029000", "02", "S"), ("22029000", "03", "N")]))


class BancoModelo(unittest.TestCase):
    def test_banco_modelo_tem_as_linhas_do_csv_na_ordem_do_arquivo(self):
        banco = os.environ.get("QUIRANTO_TEMPLATE_DB")
        if not banco:
            self.skipTest("QUIRANTO_TEMPLATE_DB nao definido")
        con = sqlite3.connect("file:%s?mode=ro" % banco, uri=True)
        linhas = con.execute("select NCM, GRUPO, INICIO, TERMINO, EX, EXCLUSO, DIGITADO from MONO order by ID").fetchall()
        con.close()
        _, esperado = le_csv(CSV_PADRAO)
        self.assertEqual(linhas, [tuple(l) + ("N",) for l in esperado])

    def test_csv_instalado_ao_lado_do_executavel(self):
        bin_dir = os.environ.get("QUIRANTO_BIN_DIR")
        if not bin_dir:
            self.skipTest("QUIRANTO_BIN_DIR nao definido")
        with open(os.path.join(bin_dir, "tabs", "tab_monofasico.csv"), "rb") as a, open(CSV_PADRAO, "rb") as b:
            self.assertEqual(a.read(), b.read())


if __name__ == "__main__":
    unittest.main()
