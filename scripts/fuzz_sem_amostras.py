#!/usr/bin/env python3
"""Copies into DESTINO the fuzz inputs of the ORIGEM folders that carry nothing of
the shared invoice samples: no stretch of JANELA bytes of a sample (of more than
four distinct bytes) that the project's own seeds, made from the tests' fixtures
alone, do not also hold, in the input itself or in what a ZIP entry of it
inflates to; and none equal to a seed or a sample. Prints how many were copied
and how many left out, and why.

  fuzz_sem_amostras.py --amostras DIR --proprias DIR --sementes DIR DESTINO ORIGEM...
"""
import argparse
import hashlib
import os
import shutil
import struct
import sys
import zlib

JANELA = 32


def arquivos(pasta):
    for raiz, _, nomes in os.walk(pasta):
        for n in sorted(nomes):
            yield os.path.join(raiz, n)


def le(caminho):
    with open(caminho, 'rb') as f:
        return f.read()


def janelas(dados):
    return {dados[i:i + JANELA] for i in range(len(dados) - JANELA + 1)}


def inflados(dados):
    """What the local entries of a ZIP (whole or damaged) inflate to, as far as they go."""
    r = []
    i = dados.find(b'PK\x03\x04')
    while i >= 0 and i + 30 <= len(dados):
        metodo, = struct.unpack_from('<H', dados, i + 8)
        nome, extra = struct.unpack_from('<HH', dados, i + 26)
        inicio = i + 30 + nome + extra
        if metodo == 8:
            try:
                r.append(zlib.decompressobj(-15).decompress(dados[inicio:], 1 << 22))
            except zlib.error:
                pass
        i = dados.find(b'PK\x03\x04', i + 4)
    return r


def main():
    a = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    a.add_argument('--amostras', required=True)
    a.add_argument('--proprias', required=True)
    a.add_argument('--sementes', required=True)
    a.add_argument('destino')
    a.add_argument('origem', nargs='+')
    o = a.parse_args()

    if not os.path.isdir(o.amostras) or not any(True for _ in arquivos(o.amostras)):
        sys.exit(f'sem amostras em {o.amostras}: não há como conferir o que vem delas')
    proprias = set()
    for c in arquivos(o.proprias):
        d = le(c)
        proprias |= janelas(d)
        for x in inflados(d):
            proprias |= janelas(x)
    proibidas = set()
    for c in arquivos(o.amostras):
        proibidas |= janelas(le(c))
    # a run of one or two bytes repeated (padding, '0's) tells nothing of a sample
    proibidas = {j for j in proibidas - proprias if len(set(j)) > 4}
    copias = {hashlib.sha1(le(c)).hexdigest() for c in arquivos(o.sementes)}
    copias |= {hashlib.sha1(le(c)).hexdigest() for c in arquivos(o.amostras)}

    os.makedirs(o.destino, exist_ok=True)
    copiados = deAmostra = deSemente = 0
    for pasta in o.origem:
        for c in arquivos(pasta):
            d = le(c)
            h = hashlib.sha1(d).hexdigest()
            if h in copias:
                deSemente += 1
                continue
            if any(any(x[i:i + JANELA] in proibidas for i in range(len(x) - JANELA + 1))
                   for x in [d] + inflados(d)):
                deAmostra += 1
                continue
            shutil.copyfile(c, os.path.join(o.destino, h))
            copiados += 1
    print(f'{copiados} entradas, {deAmostra} deixadas de fora por trazerem trecho de amostra, '
          f'{deSemente} por serem cópia de amostra ou semente')


if __name__ == '__main__':
    main()
