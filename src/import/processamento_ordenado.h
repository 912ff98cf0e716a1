#pragma once
#include <algorithm>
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
// returning false stops the run. Workers stay at most `janela` items ahead, which
// bounds memory. pulso runs on the calling thread about every intervalo, also
// while waiting, so a window can repaint.
struct OpcoesOrdenado {
    int threads = 0;   // 0: one per core
    int janela = 256;
    int lote = 8;

    std::chrono::milliseconds intervalo{40};
    std::function<void()> pulso;
};

template <class R>
void processaEmOrdem(int n, const std::function<R(int)> &trabalho,
                     const std::function<bool(int, R &)> &consome, const OpcoesOrdenado &op = {})
{
    if (n <= 0) return;
    struct Vaga {
        std::optional<R> valor;
        std::exception_ptr erro;
        bool pronta = false;
    };
    const int janela = std::max(1, op.janela);
    std::vector<Vaga> vagas(size_t(std::min(n, janela)));
    std::mutex mtx;
    std::condition_variable temResultado, temVaga;
    int proximo = 0, consumidos = 0;
    bool parar = false;

    // Indices are claimed a few at a time, which keeps locking and wake-ups rare.
    const int lote = std::clamp(op.lote, 1, janela);
    auto trabalhador = [&] {
        std::vector<std::optional<R>> valores(static_cast<size_t>(lote));
        std::vector<std::exception_ptr> erros(static_cast<size_t>(lote));
        std::unique_lock lk(mtx);
        for (;;) {
            temVaga.wait(lk, [&] {
                return parar || proximo >= n || std::min(n, proximo + lote) <= consumidos + janela;
            });
            if (parar || proximo >= n) return;
            const int inicio = proximo;
            const int fim = std::min(n, inicio + lote);
            proximo = fim;
            lk.unlock();
            for (int i = inicio; i < fim; ++i) {
                try {
                    valores[size_t(i - inicio)].emplace(trabalho(i));
                } catch (...) {
                    erros[size_t(i - inicio)] = std::current_exception();
                }
            }
            lk.lock();
            for (int i = inicio; i < fim; ++i) {
                Vaga &v = vagas[size_t(i % janela)];
                v.valor = std::move(valores[size_t(i - inicio)]);
                valores[size_t(i - inicio)].reset();
                v.erro = std::exchange(erros[size_t(i - inicio)], nullptr);
                v.pronta = true;
            }
            if (consumidos >= inicio && consumidos < fim) temResultado.notify_one();
        }
    };

    int nThreads = op.threads > 0 ? op.threads : int(std::thread::hardware_concurrency());
    nThreads = std::clamp(nThreads, 1, std::max(1, n));
    std::vector<std::thread> threads;
    // Whatever happens on this side, the workers are stopped and joined.
    struct Encerra {
        std::mutex &m;
        std::condition_variable &cv;
        bool &parar;
        std::vector<std::thread> &ts;
        ~Encerra()
        {
            {
                std::lock_guard g(m);
                parar = true;
            }
            cv.notify_all();
            for (auto &t : ts) t.join();
        }
    } encerra{mtx, temVaga, parar, threads};
    threads.reserve(size_t(nThreads));
    for (int t = 0; t < nThreads; ++t) threads.emplace_back(trabalhador);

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

    for (int i = 0; i < n; ++i) {
        std::optional<R> valor;
        std::exception_ptr erro;
        {
            std::unique_lock lk(mtx);
            Vaga &v = vagas[size_t(i % janela)];
            while (!v.pronta) {
                if (op.pulso) {
                    if (temResultado.wait_for(lk, op.intervalo) == std::cv_status::timeout) {
                        lk.unlock();
                        pulsa();
                        lk.lock();
                    }
                } else {
                    temResultado.wait(lk);
                }
            }
            valor = std::move(v.valor);
            erro = v.erro;
            v.valor.reset();
            v.erro = nullptr;
            v.pronta = false;
            consumidos = i + 1;
        }
        temVaga.notify_all();
        if (erro) std::rethrow_exception(erro);
        if (!consome(i, *valor)) return;
        pulsa();
    }
}
