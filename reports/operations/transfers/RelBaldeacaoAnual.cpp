/*
 * Builds the yearly grid of transfers: a row per reason, on request its technical classifications
 * below it, then the mechanical subtotal and the grand total. The counts come from the shared
 * counting functions and are folded by TotalizarBaldeacoes; here they gain means, percentages and
 * labels. The rows are collected in a plain vector first, because the percentages need totals
 * known after the last reason, and go into the dataset in one step. The row colour is worked out
 * later from what was stored in the id and the label.
 */
#include "RelBaldeacaoAnual.h"

#include "Exception.h"
#include "KyDBClient.h"

#include <cmath>
#include <optional>

namespace relBaldeacaoAnualDados {

// These are field names, used to create the month columns and to find them again for formatting;
// the captions the user sees are in the next list.
const char* const MesesBaldeacao[12] = {"Jan", "Fev", "Mar",  "Abr",  "Mai", "Jun",
                                        "Jul", "Ago", "Sete", "Outu", "Nov", "Dez"};
const char* const RotulosMeses[12] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                      "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
// The column positions in a row, which must follow the order of CamposBaldeacaoAnual. The months
// take 5 to 16, so cMedia is 17, and cCampos, 21, is the length of a row.
enum { cId, cOrdenado, cBaldeacao, cOrigem, cMotivo, cMes, cMedia = cMes + 12, cTotal, cTotalPerc, cMecPerc, cCampos };

// The mean per month with transfers; none when no month has one.
std::optional<double> MediaMeses(const std::vector<int>& Qtd, int Total)
{
    // Months without transfers do not lower the mean: counts of 5, 0 and 7 give 12 / 2 = 6.
    // Without any such month the result is empty, which also avoids a division by zero.
    int meses = 0;
    for (int q : Qtd)
        meses += q != 0;
    if (meses == 0)
        return std::nullopt;
    return double(Total) / meses;
}

Variant ValorOpcional(std::optional<double> v)
{
    return v ? Variant(*v) : Variant::null();
}

} // namespace relBaldeacaoAnualDados

using namespace relBaldeacaoAnualDados;

namespace relBaldeacaoAnualDados {

std::vector<TKyCampoMemoria> CamposBaldeacaoAnual()
{
    std::vector<TKyCampoMemoria> campos = {
        {"Id", ftInteger, 0, nullptr, 0, coOculto},
        {"Ordenado", ftInteger, 0, nullptr, 0, coOculto},
        {"Baldeacao", ftString, 35, nullptr, 0, coOculto},
        {"Origem", ftString, 35, nullptr, 0, coOculto},
        {"Motivo", ftString, 50, "Motivo", 35},
    };
    for (int m = 0; m < 12; ++m)
        campos.push_back({MesesBaldeacao[m], ftFloat, 0, RotulosMeses[m], 4});
    campos.push_back({"Media", ftFloat, 0, "Média", 8});
    campos.push_back({"Total", ftFloat, 0, "Total", 8});
    campos.push_back({"TotalPerc", ftFloat, 0, "Total %", 10});
    campos.push_back({"MecPerc", ftFloat, 0, "Mecânica %", 10});
    return campos;
}

void ExibirBaldeacaoAnual(TKyClientDataSet& Dados)
{
    for (int m = 0; m < 12; ++m)
        Dados.FieldByName(QLatin1String(MesesBaldeacao[m])).setDisplayFormat(QStringLiteral("#,##0.###"));
    Dados.FieldByName("Total").setDisplayFormat(QStringLiteral("#,##0.###"));
    Dados.FieldByName("Media").setDisplayFormat(QStringLiteral("0.00"));
    // The value is a percentage already: the sign is only appended.
    Dados.FieldByName("TotalPerc").setDisplayFormat(QStringLiteral("#,##0.00%"));
    Dados.FieldByName("MecPerc").setDisplayFormat(QStringLiteral("#,##0.00%"));
    Dados.setReadOnly(true);
}

} // namespace relBaldeacaoAnualDados

void PrepararBaldeacaoAnual(TKyClientDataSet& Dados)
{
    Dados.setReadOnly(false);
    Dados.Criar(CamposBaldeacaoAnual());
    ExibirBaldeacaoAnual(Dados);
}

void CarregarBaldeacaoAnual(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosBaldeacaoAnual& P)
{
    const QString parametro = ParametroMotivoBaldeacao();
    TFiltroBaldeacaoMotivo f = P.Filtro;
    // The year replaces whatever dates the caller's filter holds; the other filters are kept. The
    // work is done on a copy, so P stays unchanged.
    f.DataInicial = TDateTime::fromDate(P.Ano, 1, 1);
    f.DataFinal = TDateTime::fromDate(P.Ano, 12, 31);
    const std::vector<TContagemBaldeacao> motivos = ContarBaldeacoesMotivo(Conexao, f, TPeriodoBaldeacao::Mes);
    // The dataset is rebuilt without rows before the exception leaves, so the caller is not left
    // with the result of an earlier search on display.
    if (motivos.empty()) {
        PrepararBaldeacaoAnual(Dados);
        throw EInformation(QStringLiteral("Nenhum registro encontrado."));
    }
    std::vector<TContagemBaldeacao> classificacoes;
    if (P.Analitico)
        classificacoes = ContarClassificacoesMotivo(Conexao, f, TPeriodoBaldeacao::Mes);

    std::vector<std::vector<Variant>> linhas;
    // Appends one row, with the two percentages left null for the last pass. It reads twelve
    // entries of qtd, so the counts passed in must be per month.
    const auto linha = [&](const Variant& id, const QString& rotulo, const std::vector<int>& qtd, int total,
                           const Variant& media) {
        std::vector<Variant> r(cCampos, Variant::null());
        r[cId] = id;
        r[cOrdenado] = 1;
        r[cBaldeacao] = P.Baldeacao.isEmpty() ? Variant::null() : Variant(P.Baldeacao.left(35));
        r[cMotivo] = rotulo.left(50);
        for (int m = 0; m < 12; ++m)
            r[size_t(cMes + m)] = double(qtd[size_t(m)]);
        r[cTotal] = double(total);
        r[cMedia] = media;
        linhas.push_back(std::move(r));
    };
    for (const TContagemBaldeacao& m : motivos) {
        linha(m.Motivo_Id, m.Motivo, m.Qtd, m.Total(), ValorOpcional(MediaMeses(m.Qtd, m.Total())));
        // The numbering restarts with each reason and follows the order of the query, so the first
        // classification of reason 7 is labelled "   7.1 - " and its description. The description
        // is inserted last, so a percent sign followed by a digit in it is not taken for a
        // placeholder.
        int posicao = 0;
        for (const TContagemBaldeacao& c : classificacoes) {
            if (c.Motivo_Id != m.Motivo_Id)
                continue;
            const QString rotulo = QStringLiteral("   %1.%2 - %3").arg(m.Motivo_Id).arg(++posicao).arg(c.Motivo);
            // The null id marks the row as a classification, and CorLinhaBaldeacaoAnual relies on
            // it to tell it from a reason.
            linha(Variant::null(), rotulo, c.Qtd, c.Total(), ValorOpcional(MediaMeses(c.Qtd, c.Total())));
        }
    }

    // The totals are taken from the reason rows alone; adding the classifications would count the
    // same transfers again. The result points into motivos, which therefore has to stay alive and
    // unchanged while t is used.
    const TTotaisBaldeacao t = TotalizarBaldeacoes(motivos, parametro, 12);
    const std::optional<double> mediaMecanica = MediaMeses(t.Mecanica, t.TotalMecanica);
    // The id is 0 and not null, so in the analytic view this row is coloured like a reason.
    linha(0, QStringLiteral("PROBLEMAS MECÂNICOS"), t.Mecanica, t.TotalMecanica, ValorOpcional(mediaMecanica));
    // The total's mean: the mechanical mean cut to an integer plus the other reason's, rounded.
    std::optional<double> mediaGeral;
    // With a mechanical mean of 7.8 and another of 2.5 the total shows 7 + 3 = 10. If one side has
    // no transfers the other stands alone, and with neither the mean stays null.
    if (mediaMecanica)
        mediaGeral = std::trunc(*mediaMecanica);
    for (const TContagemBaldeacao* m : t.NaoMecanicas)
        if (const auto media = MediaMeses(m->Qtd, m->Total()))
            mediaGeral = mediaGeral.value_or(0) + std::round(*media);
    linha(Variant::null(), QStringLiteral("TOTAL"), t.Geral, t.TotalGeral, ValorOpcional(mediaGeral));

    // With 120 transfers in all and 90 mechanical ones, a reason with 30 gets 25 % and 33.33 %.
    // The second share is worked out for every row, so TOTAL itself shows 133.33 %. A total of
    // zero leaves the column null and is never divided by.
    for (std::vector<Variant>& r : linhas) {
        const double total = r[cTotal].toDouble();
        r[cTotalPerc] = t.TotalGeral < 1 ? Variant::null() : Variant(total * 100.0 / t.TotalGeral);
        r[cMecPerc] = t.TotalMecanica < 1 ? Variant::null() : Variant(total * 100.0 / t.TotalMecanica);
    }
    Dados.setReadOnly(false);
    Dados.Criar(CamposBaldeacaoAnual(), std::move(linhas));
    ExibirBaldeacaoAnual(Dados);
    Dados.First();
}

// The label is tested first because the TOTAL row has a null id and would otherwise pass for a
// classification. Outside the analytic view all other rows are Normal.
TCorLinhaBaldeacao CorLinhaBaldeacaoAnual(const Variant& Id, const QString& Motivo, bool Analitico)
{
    if (Motivo.compare(QStringLiteral("TOTAL"), Qt::CaseInsensitive) == 0)
        return TCorLinhaBaldeacao::Total;
    if (Analitico && !Id.isNullOrUnassigned())
        return TCorLinhaBaldeacao::Motivo;
    return TCorLinhaBaldeacao::Normal;
}
