// The movement statement's summary and cash-closing figures over lists of 1,000 agencies: 50,000
// vouchers, 20,000 refunds (one in ten of the gateway) and 5,000 occurrences, against one
// hand-written pass over the same rows keeping each agency's sums in a hash map and writing the
// same summary rows. Both sides are checked to give the same rows before either is timed. Needs no
// server.
#include "BenchSupport.h"
#include "Field.h"
#include "KyDBClient.h"
#include "ResumoMovimento.h"

#include <QApplication>
#include <QHash>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

using namespace demonstrativo;

namespace {

// Each agency gets the same share of every list: 50 vouchers, 20 refunds and 5 occurrences. The
// index arithmetic below stays in int, its largest product being 49,999 * 1,000, so much larger
// counts need a wider type.
constexpr int Agencias = 1000, Vouchers = 50000, Reembolsos = 20000, Ocorrencias = 5000;

// The number is padded to four digits, so index 0 gives "0001 - AGÊNCIA 1".
QString emissor(int a)
{
    return QStringLiteral("%1 - AGÊNCIA %2").arg(a + 1, 4, 10, QLatin1Char('0')).arg(a + 1);
}

// The three input lists are filled once in the constructor and then only read; resumo and manual
// start with fields but no rows and receive the output of the two sides.
struct Listas {
    TKyClientDataSet voucher, reembolso, ocorrencia, resumo, manual;
    Listas()
    {
        CriarCamposVoucher(voucher);
        CriarCamposReembolso(reembolso);
        CriarCamposOcorrencia(ocorrencia);
        CriarCamposResumo(resumo);
        CriarCamposResumo(manual);
        // Appends one row and sets just the fields named in v. Fields left out stay unset, which
        // the hand-written pass counts as zero.
        const auto linha = [](TKyClientDataSet& l, int a, std::initializer_list<std::pair<const char*, int>> v,
                              const char* tipo = nullptr) {
            l.Append();
            // The CEEM depends on the agency index alone, so an agency carries the same one in all
            // three lists and it does not matter which row it is taken from.
            l.FieldByName("CEEM_Descricao").setAsString(QStringLiteral("1 - CEEM %1").arg(a % 7));
            l.FieldByName("Emissor").setAsString(emissor(a));
            l.FieldByName("Emissor_UF").setAsString(QStringLiteral("PR"));
            if (tipo)
                l.FieldByName("TipoBilhete").setAsString(QString::fromLatin1(tipo));
            // Raw units are hundredths of a centavo: 350 centavos become raw 35,000. The cast
            // widens the value before the multiplication.
            for (const auto& [campo, centavos] : v)
                l.FieldByName(QLatin1String(campo)).setAsCurrency(Currency::fromRaw(std::int64_t(centavos) * 100));
            l.Post();
        };
        // Integer division puts vouchers in runs of 50: rows 0 to 49 go to agency 0, row 50 starts
        // agency 1. Cash plus credit card comes to one centavo less than the fare, so each voucher
        // leaves a small non-zero difference for the check to compare.
        for (int i = 0; i < Vouchers; ++i) {
            const int valor = 5000 + i % 900;
            linha(voucher, i * Agencias / Vouchers,
                  {{"ValorPassagem", valor},
                   {"ValorEmpresaOperadora", valor - 300},
                   {"ValorEmpresaAgenciadora", 300},
                   {"TaxaEmb", 350},
                   {"ValorDinheiro", valor / 2},
                   {"ValorCartaoCredito", valor - valor / 2 - 1},
                   {"ICMSValor", 120}});
        }
        // 7 shares no factor with 1,000, so every 1,000 consecutive refunds visit each agency
        // once. The agency index is a multiple of 10 exactly when i is, so the gateway refunds
        // gather on 100 agencies, whose 20 refunds are all of the gateway, and the other 900 have
        // none.
        for (int i = 0; i < Reembolsos; ++i) {
            const bool gateway = i % 10 == 0;
            linha(reembolso, (i * 7) % Agencias,
                  {{"ValorPassagem", 4000},
                   {"ValorEmpresaOperadora", 3700},
                   {"ValorEmpresaAgenciadora", 300},
                   {"ValorDinheiro", gateway ? 0 : 4000},
                   {"ValorCartaoCredito", gateway ? 3500 : 0},
                   {"ValorMultaGateway", gateway ? 200 : 0},
                   {"DinheiroSCDEmitido", i % 5 == 0 ? 1000 : 0}},
                  gateway ? "GATEWAY" : "01 - NORMAL");
        }
        // Agency and i have the same parity, so odd agencies sum 5 * 15.00 = 75.00 and even ones 5
        // * -8.00 = -40.00, which exercises both signs.
        for (int i = 0; i < Ocorrencias; ++i)
            linha(ocorrencia, (i * 13) % Agencias, {{"Valor", i % 2 ? 1500 : -800}});
    }
};

// Built on the first call and shared from then on by main and both benchmarks, so filling the
// lists is not timed once main has made that call.
Listas& listas()
{
    static Listas l;
    return l;
}

// A field the list lacks and a null value both count as zero, so callers can pass the result of
// FindField unchecked.
Currency moeda(const Field* f)
{
    return !f || f->IsNull() ? Currency() : f->AsCurrency();
}

// The hand-written pass: every list once into a hash map of the agency's sums, then the rows.
void manual(Listas& l)
{
    // These values index v, r and nomes alike; N, being last, is their count. A new entry needs
    // its field name at the same position in nomes.
    enum { Ag, Op, Emb, Ped, Seg, Bal, Serv, Pas, Icms, Din, Pix, Cre, Deb, Car, Lnk, Web, SubA, Sub, N };
    // One agency's sums: v from vouchers, r from refunds, o from occurrences. The three flags
    // record that a list had a row at all, which a sum cannot tell, since amounts may add up to
    // zero.
    struct Soma {
        QString ceem, emissor, uf;
        std::array<Currency, N> v{}, r{};
        Currency agGateway, multaGateway, emitido, baixado, o;
        bool temV = false, temR = false, temO = false;
        int ordem = 0;
    };
    QHash<QString, Soma> porAgencia;
    int ordem = 0;
    const char* const nomes[N] = {"ValorEmpresaAgenciadora",
                                  "ValorEmpresaOperadora",
                                  "TaxaEmb",
                                  "Pedagio",
                                  "Seguro",
                                  "Balsa",
                                  "TaxaServicoValor",
                                  "ValorPassagem",
                                  "ICMSValor",
                                  "ValorDinheiro",
                                  "ValorPIX",
                                  "ValorCartaoCredito",
                                  "ValorCartaoDebito",
                                  "ValorCarteiraDigital",
                                  "ValorPagamentoPorLink",
                                  "ValorWebPortais",
                                  "ValorSubstituicaoAntiga",
                                  "ValorSubstituicao"};
    // Finds the agency of the current row or creates it, taking its texts from that first row and
    // numbering it in order of appearance. A later insertion may move the entries, so the loops
    // use the reference before asking for the next one.
    const auto soma = [&](TKyClientDataSet& d) -> Soma& {
        const QString e = d.FieldByName("Emissor").AsString();
        const QString chave = ChaveAgencia(e);
        auto i = porAgencia.find(chave);
        if (i == porAgencia.end()) {
            i = porAgencia.insert(chave, Soma{});
            i->ceem = d.FieldByName("CEEM_Descricao").AsString();
            i->emissor = e;
            i->uf = d.FieldByName("Emissor_UF").AsString();
            i->ordem = ordem++;
        }
        return *i;
    };
    // Fields are looked up once, outside the row loops; the same pointers then read whichever
    // record the list stands on.
    std::array<const Field*, N> fv{}, fr{};
    for (int k = 0; k < N; ++k) {
        fv[std::size_t(k)] = l.voucher.FindField(QLatin1String(nomes[k]));
        fr[std::size_t(k)] = l.reembolso.FindField(QLatin1String(nomes[k]));
    }
    for (l.voucher.First(); !l.voucher.Eof(); l.voucher.Next()) {
        Soma& s = soma(l.voucher);
        s.temV = true;
        for (std::size_t k = 0; k < N; ++k)
            s.v[k] += moeda(fv[k]);
    }
    const Field* tipo = l.reembolso.FindField("TipoBilhete");
    const Field* multa = l.reembolso.FindField("ValorMultaGateway");
    const Field* emitidos[] = {l.reembolso.FindField("DinheiroSCDEmitido"), l.reembolso.FindField("CreditoSCDEmitido")};
    const Field* baixados[] = {l.reembolso.FindField("DinheiroSCDBaixado"), l.reembolso.FindField("CreditoSCDBaixado")};
    for (l.reembolso.First(); !l.reembolso.Eof(); l.reembolso.Next()) {
        Soma& s = soma(l.reembolso);
        s.temR = true;
        for (std::size_t k = 0; k < N; ++k)
            s.r[k] += moeda(fr[k]);
        // A gateway refund is already in r like any other; its agency share and fine are added up
        // again here because the summary shows them apart. Agency 0 gets 20 * 3.00 = 60.00 and 20
        // * 2.00 = 40.00.
        if (tipo->AsString() == QLatin1String("GATEWAY")) {
            s.agGateway += moeda(fr[Ag]);
            s.multaGateway += moeda(multa);
        }
        s.emitido += moeda(emitidos[0]) + moeda(emitidos[1]);
        s.baixado += moeda(baixados[0]) + moeda(baixados[1]);
    }
    const Field* valor = l.ocorrencia.FindField("Valor");
    for (l.ocorrencia.First(); !l.ocorrencia.Eof(); l.ocorrencia.Next()) {
        Soma& s = soma(l.ocorrencia);
        s.temO = true;
        s.o += moeda(valor);
    }
    // The ordem values run from 0 without gaps, so every slot is filled exactly once. The pointers
    // stay good because nothing is inserted into the hash after this.
    std::vector<const Soma*> ordenadas(porAgencia.size());
    for (const Soma& s : porAgencia)
        ordenadas[std::size_t(s.ordem)] = &s;
    TKyClientDataSet& d = l.manual;
    const auto set = [&d](const char* c, Currency v) { d.FieldByName(QLatin1String(c)).setAsCurrency(v); };
    // Rows come out in three groups: agencies with a positive voucher fare, then those with
    // refunds, then those with occurrences alone, each group in order of appearance. primeiro has
    // a single value, so an agency is written at most once; -1 matches no pass and gives no row.
    for (int passo = 0; passo < 3; ++passo)
        for (const Soma* s : ordenadas) {
            const bool comV = s->temV && s->v[Pas] > Currency();
            const int primeiro = comV ? 0 : s->temR ? 1 : s->temO ? 2 : -1;
            if (primeiro != passo)
                continue;
            const std::array<Currency, N> zero{};
            // An agency whose voucher fares do not total above zero enters by its refunds or
            // occurrences, and all its voucher sums then count as zero.
            const auto& v = comV ? s->v : zero;
            const auto& r = passo == 2 ? zero : s->r;
            const Currency ag = passo == 2 ? Currency() : s->agGateway, mg = passo == 2 ? Currency() : s->multaGateway;
            const Currency se = passo == 2 ? Currency() : s->emitido, sb = passo == 2 ? Currency() : s->baixado;
            d.Append();
            d.FieldByName("CEEM_Descricao").setAsString(s->ceem);
            d.FieldByName("Emissor").setAsString(s->emissor);
            d.FieldByName("Emissor_UF").setAsString(s->uf);
            const Currency pago = v[Pas] - r[Pas];
            // Receipts of every payment form less the cash, credit card and web portal refunds.
            // For agency 1 this falls 0.50 short of pago, 50 vouchers at one centavo, and that is
            // its whole DiferencaBilhetePago. For agency 0 it is 1,811.75 against 1,712.25; taking
            // off 200.00 issued, 60.00 gateway share and 40.00 fine leaves -200.50.
            const Currency saldo =
                v[Din] + v[Pix] + v[Deb] + v[Cre] + v[Car] + v[Lnk] + v[Web] - r[Din] - r[Cre] - r[Web];
            set("ValorEmpresaAgenciadora", v[Ag] - r[Ag]);
            set("ValorEmpresaAgenciadoraGateway", -ag);
            set("ValorEmpresaOperadora", v[Op] - r[Op]);
            set("TaxaEmb", v[Emb] - r[Emb]);
            set("Pedagio", v[Ped] - r[Ped]);
            set("Seguro", v[Seg] - r[Seg]);
            set("Balsa", v[Bal] - r[Bal]);
            set("TaxaServicoValor", v[Serv] - r[Serv]);
            set("ICMSValor", v[Icms] - r[Icms]);
            set("ValorPago", pago);
            set("ValorDinheiro", v[Din]);
            set("ValorPIX", v[Pix]);
            set("ValorCartaoCredito", v[Cre]);
            set("ValorCartaoDebito", v[Deb]);
            set("ValorCarteiraDigital", v[Car]);
            set("ValorPagamentoPorLink", v[Lnk]);
            set("ValorWEBPortais", v[Web]);
            set("ValorSubstituicaoAntiga", v[SubA]);
            set("ValorSubstituicao", v[Sub]);
            set("ValorDevolucaoDH", r[Din]);
            set("ValorDevolucaoCC", r[Cre]);
            set("ValorDevolucaoWebPortais", r[Web]);
            set("ValorSaldo", saldo);
            set("ValorSCDEmitido", se);
            set("ValorSCDBaixado", sb);
            set("ValorOcorrencia", s->o);
            set("ValorMultaGateway", -mg);
            set("DiferencaBilhetePago", passo == 2 ? Currency() : saldo - pago - se + sb - ag - mg);
            d.Post();
        }
    // The cash-closing sums over the rows, as the closing adds them.
    std::array<Currency, 23> totais{};
    std::vector<const Field*> campos;
    for (const char* c : {"ValorEmpresaAgenciadora",
                          "ValorEmpresaOperadora",
                          "TaxaEmb",
                          "Pedagio",
                          "Seguro",
                          "Balsa",
                          "TaxaServicoValor",
                          "ValorDinheiro",
                          "ValorPIX",
                          "ValorCartaoCredito",
                          "ValorCartaoDebito",
                          "ValorCarteiraDigital",
                          "ValorPagamentoPorLink",
                          "ValorWEBPortais",
                          "ValorDevolucaoDH",
                          "ValorDevolucaoCC",
                          "ValorDevolucaoWebPortais",
                          "ValorSCDEmitido",
                          "ValorSCDBaixado",
                          "ValorOcorrencia",
                          "ValorEmpresaAgenciadoraGateway",
                          "ValorMultaGateway",
                          "DiferencaBilhetePago"})
        campos.push_back(d.FindField(QLatin1String(c)));
    for (d.First(); !d.Eof(); d.Next())
        for (std::size_t k = 0; k < campos.size(); ++k)
            totais[k] += moeda(campos[k]);
    // Nothing else reads the totals, so without this the compiler could drop the summing from the
    // timed work.
    benchmark::DoNotOptimize(totais);
}

void BM_CarregarResumo_FechamentoCaixa(benchmark::State& state)
{
    Listas& l = listas();
    for (auto _ : state) {
        // The output already holds rows from main's check or the previous iteration. Emptying it
        // is part of the timed work on both sides.
        l.resumo.EmptyDataSet();
        CarregarResumo(l.voucher, l.reembolso, l.ocorrencia, l.resumo);
        benchmark::DoNotOptimize(CalcularFechamentoCaixa(l.resumo));
    }
}

void BM_PassagemManual_Resumo(benchmark::State& state)
{
    Listas& l = listas();
    for (auto _ : state) {
        l.manual.EmptyDataSet();
        manual(l);
    }
}

// Flattens a summary into one text for comparison. Row order counts, along with the agency and the
// three figures taken here.
QString linhas(TKyClientDataSet& d)
{
    QStringList r;
    for (d.First(); !d.Eof(); d.Next())
        r << d.FieldByName("Emissor").AsString() + QLatin1Char(' ') + d.FieldByName("ValorPago").AsString()
                 + QLatin1Char(' ') + d.FieldByName("DiferencaBilhetePago").AsString() + QLatin1Char(' ')
                 + d.FieldByName("ValorOcorrencia").AsString();
    return r.join(QLatin1Char('|'));
}

} // namespace

BENCHMARK(BM_CarregarResumo_FechamentoCaixa)->Apply(interleavedSide)->MinTime(0.5);
BENCHMARK(BM_PassagemManual_Resumo)->Apply(interleavedSide)->MinTime(0.5);

int main(int argc, char** argv)
{
    // Must be set before the QApplication is built, since that is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initInterleaved(argc, argv);
    Listas& l = listas();
    CarregarResumo(l.voucher, l.reembolso, l.ocorrencia, l.resumo);
    manual(l);
    // Every agency has vouchers with a positive fare, so exactly one row each is expected. A
    // mismatch ends the program before anything is timed.
    if (l.resumo.RecordCount() != Agencias || linhas(l.resumo) != linhas(l.manual)) {
        std::fprintf(stderr, "the summary differs from the hand-written pass (%d rows)\n", l.resumo.RecordCount());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These names must match the registered benchmark functions for their times to be found.
    const double resumo = reporter.time("BM_CarregarResumo_FechamentoCaixa"),
                 passagem = reporter.time("BM_PassagemManual_Resumo");
    // Printed only when both sides have a time, which also keeps the ratio from dividing by zero.
    if (resumo > 0 && passagem > 0)
        std::printf("summary and cash closing of 1,000 agencies: %.0f ms, %.3fx of the hand-written pass"
                    " (goals: within 1.2x, under 200 ms)\n",
                    resumo, resumo / passagem);
    return 0;
}
