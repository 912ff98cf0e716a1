#!/usr/bin/env python3
"""Generate a folder of CF-e SAT (model 59) coupons for tests and benchmarks.

Coupons follow the SAT layout 0.08: CFe > infCFe (ide, emit, dest, det/prod +
imposto, total, pgto, infAdic) + Signature, with no namespace on CFe. The traps
of real files are there: ICMSTot repeats vProd/vDesc/vOutro outside prod, ide
carries the software house's CNPJ (the seller is emit/CNPJ), NCM may be absent.

Usage:
  gen_cupons.py OUT_DIR [--files N] [--seed S] [--items-min A] [--items-max B]
                [--months 2019-01:2020-12] [--cfops 5102,5405,...]
                [--bytes TOTAL] [--traps] [--expected FILE.tsv]

--bytes keeps writing coupons until the folder holds about TOTAL bytes (instead
of --files), to compare with a corpus of another kind of the same size.

--traps mixes in what a load has to leave out or count: cancellations (CFeCanc,
some of a sale not in the folder), test-environment coupons (tpAmb 2), copies of
a coupon under another name (sorting before or after it), items without NCM,
non-sales CFOPs, subtotal discounts and surcharges shared out to the items
(vRatDesc, vRatAcr), and coupons whose vCFe is not the sum of vItem.

--expected writes the item rows a correct import gives, tab-separated, in
file-name order then document order: cProd, xProd with a-z in capitals, NCM
(empty when absent), vItem with a comma, "0", yyyymm of dEmi, file, nCFe; only
lines whose CFOP is in --cfops, only coupons that are imported. The counts the
load reports are printed on stdout as "name value" lines: canceladas,
homologacao, duplicadas, sem_ncm (items of imported coupons), soma_diferente,
arquivos, bytes.
"""
import argparse
import base64
import os
import random

SALES_DEFAULT = "5102,6102,5405,5403,6403,5116"
OTHER_CFOPS = ["5929", "5949", "5910"]
PRODUCTS = [
    ("dipirona sodica 500mg 10 comp", "30049099"),
    ("shampoo anticaspa 200ml", "33051000"),
    ("creme dental 90g", "33061000"),
    ("desodorante aerossol 150ml", "33072010"),
    ("protetor solar fps 50", "33049990"),
    ("sabonete líquido 250ml", "34013000"),
    ("fralda infantil g c/30", "96190000"),
    ("água mineral 500ml", "22011000"),
    ("refrigerante cola 2l", "22021000"),
    ("cerveja lata 350ml", "22030000"),
    ("chocolate ao leite 90g", "18063210"),
    ("biscoito recheado 140g", "19053100"),
    ("paracetamol 750mg 20 comp", "30049069"),
    ("vitamina c 1g efervescente", "30045090"),
    ("esmalte cremoso 8ml", "33043000"),
    ("algodão hidrófilo 50g", "30059090"),
    ("escova dental macia", "96032100"),
    ("P&G lâmina de barbear", "82121020"),
]


def dv_mod11(digits):
    weights = [2, 3, 4, 5, 6, 7, 8, 9]
    total = sum(int(d) * weights[i % 8] for i, d in enumerate(reversed(digits)))
    r = total % 11
    return "0" if r < 2 else str(11 - r)


def fmt(cents):
    sign = "-" if cents < 0 else ""
    cents = abs(cents)
    return f"{sign}{cents // 100}.{cents % 100:02d}"


def fmt_comma(cents):
    return fmt(cents).replace(".", ",")


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def upper_ascii(text):
    return "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in text)


def share_out(total, bases):
    """total cents shared in proportion to bases; the last item takes the rest."""
    if total == 0:
        return [0] * len(bases)
    s = sum(bases)
    parts = [total * b // s for b in bases[:-1]]
    parts.append(total - sum(parts))
    return parts


class Gen:
    def __init__(self, args):
        self.rng = random.Random(args.seed)
        self.args = args
        self.sales = [c for c in args.cfops.split(",") if c]
        y0, m0 = map(int, args.months.split(":")[0].split("-"))
        y1, m1 = map(int, args.months.split(":")[1].split("-"))
        self.months = []
        y, m = y0, m0
        while (y, m) <= (y1, m1):
            self.months.append((y, m))
            m += 1
            if m > 12:
                y, m = y + 1, 1
        self.cnpj = "%014d" % self.rng.randrange(10**13, 10**14)
        self.series = ["9%08d" % self.rng.randrange(10**8) for _ in range(2)]
        self.ncf = {}

    def coupon(self, traps):
        r = self.rng
        y, m = r.choice(self.months)
        d = r.randint(1, 28)
        serie = r.choice(self.series)
        ncf = self.ncf.get(serie, 0) % 999999 + 1
        self.ncf[serie] = ncf
        cnf = "%06d" % r.randrange(10**6)
        base = "35%02d%02d%s59%s%06d%s" % (y % 100, m, self.cnpj, serie, ncf, cnf)
        key = base + dv_mod11(base)
        tp_amb = "2" if traps and r.random() < 0.02 else "1"
        n_items = r.randint(self.args.items_min, self.args.items_max)
        items = []
        for _ in range(n_items):
            desc, ncm = r.choice(PRODUCTS)
            if traps and r.random() < 0.05:
                ncm = None
            cfop = r.choice(OTHER_CFOPS) if traps and r.random() < 0.05 else r.choice(self.sales)
            q = r.randint(1, 5)
            unit = r.randint(199, 15999)
            vprod = q * unit
            vdesc = vout = 0
            k = r.random()
            if k < 0.15:
                vdesc = r.randint(1, vprod // 5)
            elif k < 0.2:
                vout = r.randint(1, 500)
            items.append({"cprod": "%013d" % r.randrange(10**12, 10**13), "desc": desc, "ncm": ncm, "cfop": cfop,
                          "q": q, "unit": unit, "vprod": vprod, "vdesc": vdesc, "vout": vout})
        subtotal = sum(it["vprod"] - it["vdesc"] + it["vout"] for it in items)
        desc_sub = acr_sub = 0
        if traps:
            k = r.random()
            if k < 0.08:
                desc_sub = r.randint(1, max(1, subtotal // 10))
            elif k < 0.12:
                acr_sub = r.randint(1, 999)
        bases = [it["vprod"] - it["vdesc"] + it["vout"] for it in items]
        rat_desc = share_out(desc_sub, bases)
        rat_acr = share_out(acr_sub, bases)
        for it, rd, ra in zip(items, rat_desc, rat_acr):
            it["vratdesc"], it["vratacr"] = rd, ra
            it["vitem"] = it["vprod"] - it["vdesc"] + it["vout"] - rd + ra
        vcfe = sum(it["vitem"] for it in items)
        mismatch = traps and r.random() < 0.01
        if mismatch:
            vcfe += r.choice([-1, 1]) * r.randint(1, 300)
        return {"key": key, "ncf": "%06d" % ncf, "demi": "%04d%02d%02d" % (y, m, d), "tp_amb": tp_amb,
                "serie": serie, "cnf": cnf, "items": items, "vcfe": vcfe, "desc_sub": desc_sub,
                "acr_sub": acr_sub, "mismatch": mismatch}

    def signature(self, key):
        r = self.rng
        b64 = lambda n: base64.b64encode(bytes(r.getrandbits(8) for _ in range(n))).decode()
        return ('<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo>'
                '<CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>'
                '<SignatureMethod Algorithm="http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"/>'
                f'<Reference URI="#CFe{key}"><Transforms>'
                '<Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/>'
                '<Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/></Transforms>'
                '<DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/>'
                f'<DigestValue>{b64(32)}</DigestValue></Reference></SignedInfo>'
                f'<SignatureValue>{b64(256)}</SignatureValue>'
                f'<KeyInfo><X509Data><X509Certificate>{b64(1200)}</X509Certificate></X509Data></KeyInfo>'
                '</Signature>')

    def ide(self, c, tp_amb=True):
        qr = base64.b64encode(bytes(self.rng.getrandbits(8) for _ in range(256))).decode()
        return (f'<ide><cUF>35</cUF><cNF>{c["cnf"]}</cNF><mod>59</mod><nserieSAT>{c["serie"]}</nserieSAT>'
                f'<nCFe>{c["ncf"]}</nCFe><dEmi>{c["demi"]}</dEmi><hEmi>{self.rng.randint(80000, 215959):06d}</hEmi>'
                f'<cDV>{c["key"][-1]}</cDV>' + (f'<tpAmb>{c["tp_amb"]}</tpAmb>' if tp_amb else '')
                + '<CNPJ>16716114000172</CNPJ><signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT</signAC>'
                f'<assinaturaQRCODE>{qr}</assinaturaQRCODE><numeroCaixa>001</numeroCaixa></ide>')

    def emit(self):
        return (f'<emit><CNPJ>{self.cnpj}</CNPJ><xNome>DROGARIA EXEMPLO LTDA ME</xNome><xFant>DROGARIA EXEMPLO</xFant>'
                '<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro>'
                '<xMun>SAO PAULO</xMun><CEP>01001000</CEP></enderEmit><IE>111111111111</IE>'
                '<cRegTrib>1</cRegTrib><indRatISSQN>N</indRatISSQN></emit>')

    def sale_xml(self, c):
        dets = []
        for i, it in enumerate(c["items"], 1):
            p = [f'<cProd>{it["cprod"]}</cProd><cEAN>{it["cprod"]}</cEAN><xProd>{esc(it["desc"])}</xProd>']
            if it["ncm"]:
                p.append(f'<NCM>{it["ncm"]}</NCM>')
            p.append(f'<CFOP>{it["cfop"]}</CFOP><uCom>UN</uCom><qCom>{it["q"]}.0000</qCom>'
                     f'<vUnCom>{fmt(it["unit"])}</vUnCom><vProd>{fmt(it["vprod"])}</vProd><indRegra>A</indRegra>')
            if it["vdesc"]:
                p.append(f'<vDesc>{fmt(it["vdesc"])}</vDesc>')
            if it["vout"]:
                p.append(f'<vOutro>{fmt(it["vout"])}</vOutro>')
            p.append(f'<vItem>{fmt(it["vitem"])}</vItem>')
            if c["desc_sub"]:
                p.append(f'<vRatDesc>{fmt(it["vratdesc"])}</vRatDesc>')
            if c["acr_sub"]:
                p.append(f'<vRatAcr>{fmt(it["vratacr"])}</vRatAcr>')
            dets.append(f'<det nItem="{i}"><prod>{"".join(p)}</prod><imposto>'
                        f'<vItem12741>{fmt(it["vitem"] * 13 // 100)}</vItem12741>'
                        '<ICMS><ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>'
                        '<PIS><PISSN><CST>49</CST></PISSN></PIS><COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS>'
                        '</imposto></det>')
        items = c["items"]
        tot_prod = sum(it["vprod"] for it in items)
        tot_desc = sum(it["vdesc"] for it in items)
        tot_out = sum(it["vout"] for it in items)
        desc_acr = ""
        if c["desc_sub"]:
            desc_acr = f'<DescAcrEntr><vDescSubtot>{fmt(c["desc_sub"])}</vDescSubtot></DescAcrEntr>'
        elif c["acr_sub"]:
            desc_acr = f'<DescAcrEntr><vAcresSubtot>{fmt(c["acr_sub"])}</vAcresSubtot></DescAcrEntr>'
        total = (f'<total><ICMSTot><vICMS>0.00</vICMS><vProd>{fmt(tot_prod)}</vProd><vDesc>{fmt(tot_desc)}</vDesc>'
                 '<vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vPISST>0.00</vPISST><vCOFINSST>0.00</vCOFINSST>'
                 f'<vOutro>{fmt(tot_out)}</vOutro></ICMSTot><vCFe>{fmt(c["vcfe"])}</vCFe>{desc_acr}'
                 f'<vCFeLei12741>{fmt(c["vcfe"] * 13 // 100)}</vCFeLei12741></total>')
        pgto = f'<pgto><MP><cMP>01</cMP><vMP>{fmt(max(c["vcfe"], 0))}</vMP></MP><vTroco>0.00</vTroco></pgto>'
        return ('<?xml version="1.0" encoding="UTF-8"?>'
                f'<CFe><infCFe Id="CFe{c["key"]}" versao="0.08" versaoDadosEnt="0.08" versaoSB="010000">'
                + self.ide(c) + self.emit() + '<dest/>' + "".join(dets) + total + pgto
                + '<infAdic><infCpl>Trib aprox R$ 1,23 Federal e 2,34 Estadual Fonte: IBPT</infCpl></infAdic>'
                + '</infCFe>' + self.signature(c["key"]) + '</CFe>')

    def cancel_xml(self, sale_key, c):
        base = c["key"][:-1]
        return ('<?xml version="1.0" encoding="UTF-8"?>'
                f'<CFeCanc><infCFe Id="CFe{c["key"]}" chCanc="CFe{sale_key}" versao="0.08">'
                f'<dEmi>{c["demi"]}</dEmi><hEmi>120000</hEmi>' + self.ide(c, tp_amb=False) + self.emit()
                + f'<dest/><total><vCFe>{fmt(c["vcfe"])}</vCFe></total></infCFe>'
                + self.signature(c["key"]) + '</CFeCanc>')


def main():
    ap = argparse.ArgumentParser(description="Generate a folder of CF-e SAT (model 59) coupons.")
    ap.add_argument("out")
    ap.add_argument("--files", type=int, default=100)
    ap.add_argument("--bytes", type=int, default=0)
    ap.add_argument("--seed", type=int, default=59)
    ap.add_argument("--items-min", type=int, default=1)
    ap.add_argument("--items-max", type=int, default=8)
    ap.add_argument("--months", default="2019-01:2020-12")
    ap.add_argument("--cfops", default=SALES_DEFAULT)
    ap.add_argument("--traps", action="store_true")
    ap.add_argument("--expected")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    g = Gen(args)
    r = g.rng
    files = {}   # name -> (kind, coupon)
    written = 0

    def put(name, text, kind, c):
        nonlocal written
        data = text.encode("utf-8")
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
        written += len(data)
        files[name] = (kind, c)

    n = 0
    while (args.bytes and written < args.bytes) or (not args.bytes and n < args.files):
        n += 1
        c = g.coupon(args.traps)
        name = f"CFe{c['key']}.xml"
        put(name, g.sale_xml(c), "venda", c)
        if not args.traps:
            continue
        k = r.random()
        if k < 0.03:
            canc = g.coupon(False)
            put(f"CFeCanc{canc['key']}.xml", g.cancel_xml(c["key"], canc), "canc", c)
        elif k < 0.05:
            # The copy sorts before ("-" < ".") or after ("_" > ".") the original.
            suffix = r.choice(["-copia", "_copia"])
            put(f"CFe{c['key']}{suffix}.xml", g.sale_xml(c), "venda", c)
        elif k < 0.06:
            other = g.coupon(False)
            canc = g.coupon(False)
            put(f"CFeCanc{canc['key']}.xml", g.cancel_xml(other["key"], canc), "canc", other)

    cancelled = {c["key"] for kind, c in files.values() if kind == "canc"}
    counts = dict(canceladas=0, homologacao=0, duplicadas=0, sem_ncm=0, soma_diferente=0, fora_cfop=0)
    sales = set(g.sales)
    rows = []
    seen = set()
    for name in sorted(files):
        kind, c = files[name]
        if kind != "venda":
            continue
        if c["key"] in seen:
            counts["duplicadas"] += 1
            continue
        seen.add(c["key"])
        if c["key"] in cancelled:
            counts["canceladas"] += 1
            continue
        if c["tp_amb"] == "2":
            counts["homologacao"] += 1
            continue
        counts["sem_ncm"] += sum(1 for it in c["items"] if not it["ncm"])
        counts["soma_diferente"] += 1 if c["mismatch"] else 0
        for it in c["items"]:
            if it["cfop"] not in sales:
                counts["fora_cfop"] += 1
                continue
            rows.append("\t".join([it["cprod"], upper_ascii(it["desc"]), it["ncm"] or "", fmt_comma(it["vitem"]),
                                   "0", c["demi"][:6], name, c["ncf"]]))
    if args.expected:
        with open(args.expected, "w", encoding="utf-8", newline="\n") as f:
            f.write("".join(row + "\n" for row in rows))
    counts["arquivos"] = len(files)
    counts["bytes"] = written
    for k, v in counts.items():
        print(k, v)


if __name__ == "__main__":
    main()
