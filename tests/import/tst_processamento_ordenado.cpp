#include "import/processamento_ordenado.h"

#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Only Qt Test, this header and the platform file: the ThreadSanitizer build
// (scripts/test-tsan.sh) compiles this test alone.

namespace {

using namespace std::chrono_literals;

// What a run did, seen from both sides.
struct Registro {
    explicit Registro(int n) : chamadas(size_t(n)) {}
    std::vector<std::atomic<int>> chamadas;   // trabalho(i) calls per index
    std::atomic<int> consumidos{0};           // consome calls so far
    std::atomic<int> foraDaJanela{0};         // items begun beyond the window
    std::vector<int> ordem;                   // indices consumed, in order
    std::vector<std::string> valores;
    std::mutex mThreads;
    std::set<std::thread::id> threads;

    void comeca(int i, int janela)
    {
        chamadas[size_t(i)].fetch_add(1);
        if (i >= consumidos.load() + janela) foraDaJanela.fetch_add(1);
        std::lock_guard g(mThreads);
        threads.insert(std::this_thread::get_id());
    }
    bool consome(int i, std::string &v)
    {
        ordem.push_back(i);
        valores.push_back(std::move(v));
        consumidos.fetch_add(1);
        return true;
    }
};

std::string valorDe(int i) { return "item " + std::to_string(i) + std::string(size_t(i % 7), '*'); }

OpcoesOrdenado opcoes(int threads)
{
    OpcoesOrdenado op;
    op.threads = threads;
    return op;
}

int janelaDe(int n, const OpcoesOrdenado &op)
{
    const int t = op.threads > 0 ? op.threads : plataforma::processadoresDisponiveis();
    return ordenado::dimensiona(n, t, op.lote, op.janela).janela();
}

}

class TstProcessamentoOrdenado : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The layout: never more threads than batches, batches no larger than asked,
    // at least one slot per thread, and a window that grows with the threads.
    void dimensiona_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("threads");
        QTest::newRow("1 item, 1 thread") << 1 << 1;
        QTest::newRow("1 item, 64 threads") << 1 << 64;
        QTest::newRow("7 items, 64 threads") << 7 << 64;
        QTest::newRow("100 items, 15 threads") << 100 << 15;
        QTest::newRow("20000 items, 1 thread") << 20000 << 1;
        QTest::newRow("20000 items, 15 threads") << 20000 << 15;
        QTest::newRow("20000 items, 64 threads") << 20000 << 64;
        QTest::newRow("100000 items, 2 threads") << 100000 << 2;
    }
    void dimensiona()
    {
        QFETCH(int, n);
        QFETCH(int, threads);
        const OpcoesOrdenado op;
        const ordenado::Dimensoes d = ordenado::dimensiona(n, threads, op.lote, op.janela);
        QVERIFY(d.threads >= 1 && d.threads <= threads);
        QVERIFY(d.lote >= 1 && d.lote <= op.lote);
        QCOMPARE(d.lotes, (n + d.lote - 1) / d.lote);
        QVERIFY(d.threads <= d.lotes);
        QVERIFY(d.vagas >= d.threads && d.vagas <= d.lotes);
        // Every thread gets work whenever there are enough items for it.
        if (n >= threads) QCOMPARE(d.threads, threads);
        if (d.lotes >= 4 * d.threads) {
            QVERIFY(d.vagas >= 4 * d.threads);
            QVERIFY(d.janela() >= std::min(n, op.janela));
        }
    }

    // Any thread count gives what a plain loop gives: every index worked once,
    // consumed once, in order, and no work begun beyond the window.
    void ordemMantida_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("n");
        for (int t : {1, 2, 3, 8, 15, 64})
            for (int n : {1, 7, 100, 5000})
                QTest::addRow("%d threads, %d items", t, n) << t << n;
        QTest::newRow("one per CPU, 5000 items") << 0 << 5000;
        QTest::newRow("64 threads, window of 1") << -64 << 3000;
    }
    void ordemMantida()
    {
        QFETCH(int, threads);
        QFETCH(int, n);
        OpcoesOrdenado op = opcoes(std::abs(threads));
        if (threads < 0) {
            op.janela = 1;
            op.lote = 1;
        }
        const int janela = janelaDe(n, op);
        Registro r(n);
        processaEmOrdem<std::string>(
            n,
            [&](int i) {
                r.comeca(i, janela);
                if (i % 97 == 0) std::this_thread::sleep_for(200us);   // others overtake
                return valorDe(i);
            },
            [&](int i, std::string &v) { return r.consome(i, v); }, op);
        QCOMPARE(int(r.ordem.size()), n);
        for (int i = 0; i < n; ++i) {
            QCOMPARE(r.ordem[size_t(i)], i);
            QCOMPARE(r.valores[size_t(i)], valorDe(i));
            QCOMPARE(r.chamadas[size_t(i)].load(), 1);
        }
        QCOMPARE(r.foraDaJanela.load(), 0);
        const int maximo = threads != 0 ? std::abs(threads) : plataforma::processadoresDisponiveis();
        QVERIFY(int(r.threads.size()) <= std::min(maximo, n));
        QVERIFY(!r.threads.count(std::this_thread::get_id()));
    }

    // An exception thrown by trabalho(i) comes out of the call in i's turn: the
    // items before it were consumed, none after it, and a later failure is not
    // the one reported.
    void excecaoNaSuaVez_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("falha");
        for (int t : {1, 4, 64})
            for (int f : {0, 1, 9, 500, 1999})
                QTest::addRow("%d threads, fails at %d", t, f) << t << f;
    }
    void excecaoNaSuaVez()
    {
        QFETCH(int, threads);
        QFETCH(int, falha);
        const int n = 2000;
        Registro r(n);
        QString mensagem;
        try {
            processaEmOrdem<std::string>(
                n,
                [&](int i) {
                    r.comeca(i, n);
                    // A later item fails first in time.
                    if (i == falha + 3) throw std::runtime_error("depois");
                    if (i == falha) {
                        std::this_thread::sleep_for(2ms);
                        throw std::runtime_error("falha " + std::to_string(i));
                    }
                    return valorDe(i);
                },
                [&](int i, std::string &v) { return r.consome(i, v); }, opcoes(threads));
        } catch (const std::runtime_error &e) {
            mensagem = QString::fromUtf8(e.what());
        }
        QCOMPARE(mensagem, QStringLiteral("falha %1").arg(falha));
        QCOMPARE(int(r.ordem.size()), falha);
        for (int i = 0; i < falha; ++i) QCOMPARE(r.ordem[size_t(i)], i);
    }

    // consome returning false ends the run there: nothing more is consumed, and
    // the work done past it is bounded by the window, not by the item count.
    void paradaAntecipada_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("ultimo");
        for (int t : {1, 2, 8, 64})
            for (int u : {0, 10, 4999})
                QTest::addRow("%d threads, stops after %d", t, u) << t << u;
    }
    void paradaAntecipada()
    {
        QFETCH(int, threads);
        QFETCH(int, ultimo);
        const int n = 200000;
        const OpcoesOrdenado op = opcoes(threads);
        const int janela = janelaDe(n, op);
        Registro r(n);
        processaEmOrdem<std::string>(
            n,
            [&](int i) {
                r.comeca(i, janela);
                return valorDe(i);
            },
            [&](int i, std::string &v) {
                r.consome(i, v);
                return i < ultimo;
            },
            op);
        QCOMPARE(int(r.ordem.size()), ultimo + 1);
        QCOMPARE(r.ordem.back(), ultimo);
        int trabalhados = 0;
        for (const auto &c : r.chamadas) trabalhados += c.load();
        QVERIFY2(trabalhados <= ultimo + 1 + janela, qPrintable(QString::number(trabalhados)));
        QCOMPARE(r.foraDaJanela.load(), 0);
    }

    // While the first item takes its time, the other workers fill the window
    // (and stop there) and the calling thread keeps pulsing.
    void cabecaLenta_data()
    {
        QTest::addColumn<int>("threads");
        for (int t : {2, 4, 15, 64}) QTest::addRow("%d threads", t) << t;
    }
    void cabecaLenta()
    {
        QFETCH(int, threads);
        const int n = 20000;
        OpcoesOrdenado op = opcoes(threads);
        const ordenado::Dimensoes d = ordenado::dimensiona(n, threads, op.lote, op.janela);
        const int janela = d.janela();
        const auto principal = std::this_thread::get_id();
        std::atomic<int> pulsos{0}, pulsosFora{0}, prontos{0};
        op.intervalo = 1ms;
        op.pulso = [&] {
            if (std::this_thread::get_id() != principal) pulsosFora.fetch_add(1);
            pulsos.fetch_add(1);
        };
        Registro r(n);
        bool janelaCheia = false;
        processaEmOrdem<std::string>(
            n,
            [&](int i) {
                r.comeca(i, janela);
                if (i == 0) {
                    // Held until everything outside its own batch that fits the
                    // window is done; a map that waits on the head never gets there.
                    const auto limite = std::chrono::steady_clock::now() + 60s;
                    while (std::chrono::steady_clock::now() < limite) {
                        if (prontos.load() >= janela - d.lote && pulsos.load() >= 3) {
                            janelaCheia = true;
                            break;
                        }
                        std::this_thread::sleep_for(1ms);
                    }
                    std::this_thread::sleep_for(5ms);   // room for a worker to overrun the window
                } else {
                    prontos.fetch_add(1);
                }
                return valorDe(i);
            },
            [&](int i, std::string &v) { return r.consome(i, v); }, op);
        QVERIFY(janelaCheia);
        QCOMPARE(pulsosFora.load(), 0);
        QCOMPARE(r.foraDaJanela.load(), 0);
        QCOMPARE(int(r.ordem.size()), n);
        for (int i = 0; i < n; ++i) QCOMPARE(r.ordem[size_t(i)], i);
    }

    // A result type that only moves, and nothing to do.
    void tiposEVazio()
    {
        int vezes = 0;
        processaEmOrdem<int>(
            0, [&](int) { return ++vezes; }, [&](int, int &) { return true; });
        QCOMPARE(vezes, 0);
        std::vector<int> somas;
        processaEmOrdem<std::unique_ptr<int>>(
            300, [](int i) { return std::make_unique<int>(i * 2); },
            [&](int, std::unique_ptr<int> &v) {
                somas.push_back(*v);
                return true;
            },
            opcoes(8));
        QCOMPARE(int(somas.size()), 300);
        for (int i = 0; i < 300; ++i) QCOMPARE(somas[size_t(i)], i * 2);
    }
};

QTEST_GUILESS_MAIN(TstProcessamentoOrdenado)
#include "tst_processamento_ordenado.moc"
