#pragma once
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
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

    auto trabalhador = [&] {
        std::unique_lock lk(mtx);
        for (;;) {
            temVaga.wait(lk, [&] { return parar || proximo >= n || proximo < consumidos + janela; });
            if (parar || proximo >= n) return;
            const int i = proximo++;
            lk.unlock();
            std::optional<R> valor;
            std::exception_ptr erro;
            try {
                valor.emplace(trabalho(i));
            } catch (...) {
                erro = std::current_exception();
            }
            lk.lock();
            Vaga &v = vagas[size_t(i % janela)];
            v.valor = std::move(valor);
            v.erro = erro;
            v.pronta = true;
            if (i == consumidos) temResultado.notify_one();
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
