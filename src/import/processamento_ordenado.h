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
// wake its one waiting worker (see Corrida).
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

// Padded: no two slots share a cache line, and no over-aligned allocation is asked for.
template <class R>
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

// The caller's pulse, at most once an interval, always on the calling thread.
class Pulso {
public:
    explicit Pulso(const OpcoesOrdenado &op) : m_op(op) {}
    bool ativo() const { return bool(m_op.pulso); }
    std::chrono::milliseconds intervalo() const { return m_op.intervalo; }
    void talvez()
    {
        if (!m_op.pulso) return;
        const auto agora = relogio::now();
        if (agora - m_ultimo >= m_op.intervalo) {
            m_ultimo = agora;
            m_op.pulso();
        }
    }

private:
    using relogio = std::chrono::steady_clock;
    const OpcoesOrdenado &m_op;
    relogio::time_point m_ultimo = relogio::now();
};

// The slots and the workers of one run. Batch k (indices [k*lote, (k+1)*lote))
// lives in slot k % vagas. Each slot has its own lock and says which batch it is
// free for: the worker that claimed batch k waits on that slot until the
// consumer has used up batch k - vagas, and the consumer waits on the slot of
// the batch whose turn it is. Claiming is one atomic increment; nothing else is
// shared between the workers.
//
// One worker at most ever waits on a slot: a worker blocked on batch k has
// k >= c + vagas (c the consumer's batch), every batch from c + vagas up to the
// highest claimed one is held by a distinct blocked worker, and two blocked on
// the same slot (k and k + vagas) would take more than vagas >= threads of them.
// So a freed slot wakes exactly the one worker that can proceed.
//
// Whatever happens on the consumer's side, the destructor stops the workers
// and joins them.
template <class R>
class Corrida {
public:
    Corrida(int n, const Dimensoes &d, const std::function<R(int)> &trabalho)
        : m_n(n), m_d(d), m_trabalho(trabalho), m_vagas(size_t(d.vagas))
    {
        for (int s = 0; s < d.vagas; ++s) {
            m_vagas[size_t(s)].livreParaLote = s;
            m_vagas[size_t(s)].valores.resize(size_t(d.lote));
            m_vagas[size_t(s)].erros.resize(size_t(d.lote));
        }
    }
    Corrida(const Corrida &) = delete;
    Corrida &operator=(const Corrida &) = delete;

    // Not in the constructor: a thread that fails to start leaves the ones
    // already started to the destructor.
    void iniciaTrabalhadores()
    {
        m_threads.reserve(size_t(m_d.threads));
        for (int t = 0; t < m_d.threads; ++t) m_threads.emplace_back([this] { trabalha(); });
    }

    ~Corrida()
    {
        m_parar.store(true, std::memory_order_relaxed);
        for (Vaga<R> &v : m_vagas) {
            { std::lock_guard g(v.m); }   // a worker between its test and its wait sees m_parar
            v.livre.notify_all();
        }
        for (auto &t : m_threads) t.join();
    }

    // The consumer's side, batch by batch in order: false when consome stopped the run.
    bool entregaLote(int k, const std::function<bool(int, R &)> &consome, Pulso &pulso)
    {
        Vaga<R> &v = vagaDe(k);
        esperaCheia(v, pulso);
        const int inicio = k * m_d.lote;
        const int fim = std::min(m_n, inicio + m_d.lote);
        for (int i = inicio; i < fim; ++i) {
            std::optional<R> &valor = v.valores[size_t(i - inicio)];
            if (std::exception_ptr erro = std::exchange(v.erros[size_t(i - inicio)], nullptr))
                std::rethrow_exception(erro);
            const bool segue = consome(i, *valor);
            valor.reset();
            if (!segue) return false;
            pulso.talvez();
        }
        libera(v, k);
        return true;
    }

private:
    Vaga<R> &vagaDe(int k) { return m_vagas[size_t(k % m_d.vagas)]; }

    void trabalha()
    {
        for (;;) {
            const int k = m_proximoLote.fetch_add(1, std::memory_order_relaxed);
            if (k >= m_d.lotes) return;
            Vaga<R> &v = vagaDe(k);
            if (!esperaVez(v, k) || !preenche(v, k)) return;
            {
                std::lock_guard g(v.m);
                v.cheia = true;
            }
            v.pronta.notify_one();
        }
    }

    // Until the slot is free for batch k; false when the run stops first.
    bool esperaVez(Vaga<R> &v, int k)
    {
        std::unique_lock lk(v.m);
        v.livre.wait(lk, [&] { return v.livreParaLote == k || m_parar.load(std::memory_order_relaxed); });
        return v.livreParaLote == k;
    }

    // Batch k's results, or what each item threw; false when the run stops first.
    bool preenche(Vaga<R> &v, int k)
    {
        const int inicio = k * m_d.lote;
        const int fim = std::min(m_n, inicio + m_d.lote);
        for (int i = inicio; i < fim; ++i) {
            if (m_parar.load(std::memory_order_relaxed)) return false;
            try {
                v.valores[size_t(i - inicio)].emplace(m_trabalho(i));
            } catch (...) {
                v.erros[size_t(i - inicio)] = std::current_exception();
            }
        }
        return true;
    }

    // Timed waits only when there is a pulse to give.
    void esperaCheia(Vaga<R> &v, Pulso &pulso)
    {
        std::unique_lock lk(v.m);
        while (!v.cheia) {
            if (!pulso.ativo()) {
                v.pronta.wait(lk);
            } else if (v.pronta.wait_for(lk, pulso.intervalo()) == std::cv_status::timeout) {
                lk.unlock();
                pulso.talvez();
                lk.lock();
            }
        }
    }

    // Used up: the slot now waits for batch k + vagas.
    void libera(Vaga<R> &v, int k)
    {
        {
            std::lock_guard g(v.m);
            v.cheia = false;
            v.livreParaLote = k + m_d.vagas;
        }
        v.livre.notify_one();
    }

    const int m_n;
    const Dimensoes m_d;
    const std::function<R(int)> &m_trabalho;
    std::vector<Vaga<R>> m_vagas;
    std::atomic<int> m_proximoLote{0};
    std::atomic<bool> m_parar{false};
    std::vector<std::thread> m_threads;
};

}

template <class R>
void processaEmOrdem(int n, const std::function<R(int)> &trabalho,
                     const std::function<bool(int, R &)> &consome, const OpcoesOrdenado &op = {})
{
    if (n <= 0) return;
    const ordenado::Dimensoes d = ordenado::dimensiona(
        n, op.threads > 0 ? op.threads : plataforma::processadoresDisponiveis(), op.lote, op.janela);
    ordenado::Corrida<R> corrida(n, d, trabalho);
    corrida.iniciaTrabalhadores();
    ordenado::Pulso pulso(op);
    for (int k = 0; k < d.lotes; ++k)
        if (!corrida.entregaLote(k, consome, pulso)) return;
}
