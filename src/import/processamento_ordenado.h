#pragma once
#include "base/plataforma.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// Runs trabalho(i) for i in [0, n) on worker threads and hands each result to
// consome(i, resultado) on the calling thread strictly in index order, so the
// outcome is the same as a plain loop: an exception thrown by trabalho(i) is
// rethrown here when i's turn comes, and nothing after it is consumed. consome
// returning false stops the run. Workers stay at most a window of items ahead,
// which bounds memory. pulso runs on the calling thread about every intervalo,
// also while waiting, so a window can repaint.
struct OpcoesOrdenado {
    int threads = 0;   // 0: one per CPU the process may run on
    int janela = 256;  // the least window; it grows with the threads
    int lote = 8;      // the most indices a worker claims at a time

    std::chrono::milliseconds intervalo{40};
    std::function<void()> pulso;
};

namespace ordenado {

// How a run is laid out: `threads` workers claim `lote` consecutive indices at
// a time into one of `vagas` slots, so the window is vagas * lote items.
struct Dimensoes {
    int threads = 1;
    int lote = 1;
    int vagas = 1;
    int lotes = 1;   // batches of the whole run
    int janela() const { return vagas * lote; }
};

// No more threads than batches; batches small enough that every thread gets
// several; at least as many slots as threads, which is what lets a freed slot
// wake its one waiting worker (see processaEmOrdem).
inline Dimensoes dimensiona(int n, int threads, int lote, int janela)
{
    Dimensoes d;
    n = std::max(1, n);
    threads = std::max(1, threads);
    d.lote = std::clamp(n / (4 * threads), 1, std::max(1, lote));
    d.lotes = (n + d.lote - 1) / d.lote;
    d.threads = std::min(threads, d.lotes);
    const int pedidas = (std::max(1, janela) + d.lote - 1) / d.lote;
    d.vagas = std::min(d.lotes, std::max(pedidas, 4 * d.threads));
    return d;
}

}

// Batch k (indices [k*lote, (k+1)*lote)) lives in slot k % vagas. Each slot has
// its own lock and says which batch it is free for: the worker that claimed
// batch k waits on that slot until the consumer has used up batch k - vagas, and
// the consumer waits on the slot of the batch whose turn it is. Claiming is one
// atomic increment; nothing else is shared between the workers.
//
// One worker at most ever waits on a slot: a worker blocked on batch k has
// k >= c + vagas (c the consumer's batch), every batch from c + vagas up to the
// highest claimed one is held by a distinct blocked worker, and two blocked on
// the same slot (k and k + vagas) would take more than vagas >= threads of them.
// So a freed slot wakes exactly the one worker that can proceed.
template <class R>
void processaEmOrdem(int n, const std::function<R(int)> &trabalho,
                     const std::function<bool(int, R &)> &consome, const OpcoesOrdenado &op = {})
{
    if (n <= 0) return;
    const ordenado::Dimensoes d = ordenado::dimensiona(
        n, op.threads > 0 ? op.threads : plataforma::processadoresDisponiveis(), op.lote, op.janela);

    // Padded: no two slots share a cache line, and no over-aligned allocation is asked for.
    struct Vaga {
        std::mutex m;
        std::condition_variable livre;    // a worker waits for livreParaLote
        std::condition_variable pronta;   // the consumer waits for cheia
        int livreParaLote = 0;
        bool cheia = false;
        // Owned by the worker between livre and cheia, by the consumer after.
        std::vector<std::optional<R>> valores;
        std::vector<std::exception_ptr> erros;
        char separa[64];
    };
    std::vector<Vaga> vagas(size_t(d.vagas));
    for (int s = 0; s < d.vagas; ++s) {
        vagas[size_t(s)].livreParaLote = s;
        vagas[size_t(s)].valores.resize(size_t(d.lote));
        vagas[size_t(s)].erros.resize(size_t(d.lote));
    }
    std::atomic<int> proximoLote{0};
    std::atomic<bool> parar{false};

    auto trabalhador = [&] {
        for (;;) {
            const int k = proximoLote.fetch_add(1, std::memory_order_relaxed);
            if (k >= d.lotes) return;
            Vaga &v = vagas[size_t(k % d.vagas)];
            {
                std::unique_lock lk(v.m);
                v.livre.wait(lk, [&] { return v.livreParaLote == k || parar.load(std::memory_order_relaxed); });
                if (v.livreParaLote != k) return;
            }
            const int inicio = k * d.lote;
            const int fim = std::min(n, inicio + d.lote);
            for (int i = inicio; i < fim; ++i) {
                if (parar.load(std::memory_order_relaxed)) return;
                try {
                    v.valores[size_t(i - inicio)].emplace(trabalho(i));
                } catch (...) {
                    v.erros[size_t(i - inicio)] = std::current_exception();
                }
            }
            {
                std::lock_guard g(v.m);
                v.cheia = true;
            }
            v.pronta.notify_one();
        }
    };

    std::vector<std::thread> threads;
    // Whatever happens on this side, the workers are stopped and joined.
    struct Encerra {
        std::vector<Vaga> &vagas;
        std::atomic<bool> &parar;
        std::vector<std::thread> &ts;
        ~Encerra()
        {
            parar.store(true, std::memory_order_relaxed);
            for (Vaga &v : vagas) {
                { std::lock_guard g(v.m); }   // a worker between its test and its wait sees parar
                v.livre.notify_all();
            }
            for (auto &t : ts) t.join();
        }
    } encerra{vagas, parar, threads};
    threads.reserve(size_t(d.threads));
    for (int t = 0; t < d.threads; ++t) threads.emplace_back(trabalhador);

    using relogio = std::chrono::steady_clock;
    auto ultimoPulso = relogio::now();
    auto pulsa = [&] {
        if (!op.pulso) return;
        const auto agora = relogio::now();
        if (agora - ultimoPulso >= op.intervalo) {
            ultimoPulso = agora;
            op.pulso();
        }
    };

    for (int k = 0; k < d.lotes; ++k) {
        Vaga &v = vagas[size_t(k % d.vagas)];
        {
            std::unique_lock lk(v.m);
            while (!v.cheia) {
                if (op.pulso) {
                    if (v.pronta.wait_for(lk, op.intervalo) == std::cv_status::timeout) {
                        lk.unlock();
                        pulsa();
                        lk.lock();
                    }
                } else {
                    v.pronta.wait(lk);
                }
            }
        }
        const int inicio = k * d.lote;
        const int fim = std::min(n, inicio + d.lote);
        for (int i = inicio; i < fim; ++i) {
            std::optional<R> &valor = v.valores[size_t(i - inicio)];
            if (std::exception_ptr erro = std::exchange(v.erros[size_t(i - inicio)], nullptr))
                std::rethrow_exception(erro);
            const bool segue = consome(i, *valor);
            valor.reset();
            if (!segue) return;
            pulsa();
        }
        {
            std::lock_guard g(v.m);
            v.cheia = false;
            v.livreParaLote = k + d.vagas;
        }
        v.livre.notify_one();
    }
}
