/*
 * Counts the transfers of one month per reason and day, keeps them in an in-memory list and prints
 * that list as text. Loading turns the month into a date range, has ContarBaldeacoesMotivo do the
 * counting, lays each result out as a row indexed by the enum and then recreates the dataset with
 * all rows at once. The enum, the field list and the row builder share one column order, so they
 * must change together. Printing reads the dataset back by field name, once per fortnight, and so
 * needs a list that was already created.
 */
#include "RelBaldeacaoDiaria.h"

#include "DataSet.h"
#include "DateTime.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "TextPrint.h"

#include <QDate>

#include <deque>

namespace relBaldeacaoDiaria {

constexpr int Dias = 31;
constexpr int LinhasPagina = 66;
// Positions inside a row, in the order CamposDiaria declares the fields: day 1 is at 4, day 31 at
// 34, dTotal at 35, and dCampos, the row size, is 36.
enum { dOrdenado, dBaldeacao, dOrigem, dMotivo, dDia, dTotal = dDia + Dias, dCampos };

const char* const MesesImpressao[12] = {
    "Mês selecionado: Janeiro", "Mês selecionado: Favereiro", "Mês selecionado: Março",
    "Mês selecionado: Abril",   "Mês selecionado: Maio",      "Mês selecionado: Junho",
    "Mês selecionado: Julho",   "Mês selecionado: Agosto",    "Mês selecionado: Setembro",
    "Mês selecionado: Outubro", "Mês selecionado: Novembro",  "Mês selecionado: Dezembro"};

const char* const TituloPrimeira =
    "   Motivo                              01 | 02 | 03 | 04 | 05 | 06 | 07 | 08 | 09 | 10 | 11 | 12 | 13 | 14 | 15";
const char* const TituloSegunda =
    "   Motivo                              16 | 17 | 18 |19 | 20 | 21 | 22 | 23 | 24 | 25 | 26 | 27 | 28 | 29 | 30";

const TextJobStyle Negrito{.bold = true};
const TextJobStyle Expandido{.bold = true, .expanded = true};
const TextJobStyle Comp12{.hasPitch = true, .cpi = 12};
const TextJobStyle Comp17{.hasPitch = true, .cpi = 17};

std::vector<TKyCampoMemoria> CamposDiaria()
{
    // The field list is given bare char pointers into these strings, so they sit in static storage
    // and outlast the call; the first call fills them and later ones reuse them.
    static std::deque<QByteArray> nomes;
    if (nomes.empty())
        for (int d = 1; d <= Dias; ++d)
            nomes.push_back(QByteArray::number(d));
    std::vector<TKyCampoMemoria> c = {
        {"Ordenado", ftInteger, 0, nullptr, 0, coOculto},
        {"Baldeacao", ftString, 35, nullptr, 0, coOculto},
        {"Origem", ftString, 35, nullptr, 0, coOculto},
        {"Motivo", ftString, 35, "Motivo", 35},
    };
    for (int d = 0; d < Dias; ++d)
        c.push_back({nomes[size_t(d)].constData(), ftFloat, 0, nomes[size_t(d)].constData(), 4});
    c.push_back({"Total", ftFloat, 0, "Total", 8});
    return c;
}

// Looks the fields up by name, so it has to run after Criar. It ends by locking the dataset, which
// is why both callers lift the read-only state before creating the fields again.
void ExibirDiaria(TKyClientDataSet& Dados)
{
    for (int d = 1; d <= Dias; ++d)
        Dados.FieldByName(QString::number(d)).setDisplayFormat(QStringLiteral("#,##0.###"));
    Dados.FieldByName("Total").setDisplayFormat(QStringLiteral("#,##0.###"));
    Dados.setReadOnly(true);
}

} // namespace relBaldeacaoDiaria

using namespace relBaldeacaoDiaria;

void PrepararBaldeacaoDiaria(TKyClientDataSet& Dados)
{
    Dados.setReadOnly(false);
    Dados.Criar(CamposDiaria());
    ExibirDiaria(Dados);
}

void CarregarBaldeacaoDiaria(TKyClientDataSet& Dados, SqlConnection& Conexao, const TParametrosBaldeacaoDiaria& P)
{
    const QString parametro = ParametroMotivoBaldeacao();
    TFiltroBaldeacaoMotivo f = P.Filtro;
    const QDate primeiro(P.Ano, P.Mes, 1);
    f.DataInicial = TDateTime::fromDate(P.Ano, P.Mes, 1);
    // The last day follows the calendar: 29 for February 2024, 28 for February 2023.
    f.DataFinal = TDateTime::fromDate(P.Ano, P.Mes, primeiro.daysInMonth());
    std::vector<TContagemBaldeacao> motivos = ContarBaldeacoesMotivo(Conexao, f, TPeriodoBaldeacao::Dia);
    // A chosen reason changes three things below: 15 and 16 are kept even on the road, the row
    // total stays null, and the two summary rows are left out.
    const bool comMotivo = f.MotivoBaldeacao_Id > 0;
    // On the road, the reasons 15 and 16 are not transfers of this report.
    if (!comMotivo && f.EmTrecho == 1)
        std::erase_if(motivos, [](const TContagemBaldeacao& m) { return m.Motivo_Id == 15 || m.Motivo_Id == 16; });
    // Tested after the removal above, so a month with nothing but reasons 15 and 16 on the road
    // ends here too. The list is emptied before the throw, so rows of an earlier load do not stay
    // on screen.
    if (motivos.empty()) {
        PrepararBaldeacaoDiaria(Dados);
        throw EInformation(QStringLiteral("Nenhum registro encontrado."));
    }
    std::vector<std::vector<Variant>> linhas;
    // Builds one row from nulls, so a column not set here, such as Origem, stays null. The texts
    // are cut to the 35 characters their fields declare. All 31 days are read whatever the month's
    // length, so qtd must hold at least 31 counts.
    const auto linha = [&](const QString& rotulo, const std::vector<int>& qtd, const Variant& total) {
        std::vector<Variant> r(dCampos, Variant::null());
        r[dOrdenado] = 1;
        r[dBaldeacao] = P.Baldeacao.isEmpty() ? Variant::null() : Variant(P.Baldeacao.left(35));
        r[dMotivo] = rotulo.left(35);
        for (int d = 0; d < Dias; ++d)
            r[size_t(dDia + d)] = double(qtd[size_t(d)]);
        r[dTotal] = total;
        linhas.push_back(std::move(r));
    };
    for (const TContagemBaldeacao& m : motivos)
        linha(m.Motivo, m.Qtd, comMotivo ? Variant::null() : Variant(double(m.Total())));
    if (!comMotivo) {
        const TTotaisBaldeacao t = TotalizarBaldeacoes(motivos, parametro, Dias);
        linha(QStringLiteral("PROBLEMAS MECÂNICOS"), t.Mecanica, double(t.TotalMecanica));
        linha(QStringLiteral("TOTAL"), t.Geral, double(t.TotalGeral));
    }
    Dados.setReadOnly(false);
    Dados.Criar(CamposDiaria(), std::move(linhas));
    ExibirDiaria(Dados);
    Dados.First();
}

void MontarImpressaoBaldeacaoDiaria(TextJob& Job, DataSet& Dados, const TCabecalhoBaldeacaoDiaria& C,
                                    const QString& Empresa, const QDateTime& Agora)
{
    TextJobSettings ajustes;
    ajustes.lines = LinhasPagina;
    ajustes.title = QStringLiteral("Relatório de baldeação diária");
    Job.open(ajustes);
    const QString igual(80, QLatin1Char('=')), traco(80, QLatin1Char('-'));
    int l = 1;
    // Restarts the line counter and leaves l on the first free line: 6 with no filter text, 10
    // with all four.
    const auto cabecalho = [&] {
        l = 1;
        Job.print(l, 1, igual);
        Job.print(++l, 1, QStringLiteral("Relatório de baldeação diária"), Negrito);
        Job.print(l, 80, Agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")), Comp17, {}, TextAlign::Right);
        Job.print(++l, 1, Empresa, Comp12);
        Job.print(++l, 1, traco);
        // The month is clamped to 1..12 before indexing, so a 0 prints as January instead of
        // reading outside the array.
        Job.print(++l, 1, QString::fromUtf8(MesesImpressao[qBound(1, C.Mes, 12) - 1]), Comp17);
        for (const auto& [rotulo, texto] :
             {std::pair{"Motivo: ", C.Motivo}, std::pair{"UF Baldeação: ", C.UF},
              std::pair{"Tipo de linha: ", C.TipoLinha}, std::pair{"Tipo de Veículo: ", C.TipoVeiculo}})
            if (!texto.isEmpty())
                Job.print(++l, 1, QString::fromUtf8(rotulo) + texto, Comp17);
        ++l;
    };
    // The heading of a fortnight; the second one's, right under the first one's closing "-" line,
    // takes that line as its top.
    const auto quinzena = [&](bool primeira, bool abrir) {
        if (abrir)
            Job.print(l++, 1, igual);
        Job.print(l, 1, primeira ? QStringLiteral("Primeira quinzena") : QStringLiteral("Segunda quinzena"), Expandido);
        Job.print(++l, 1, igual);
        Job.print(++l, 1, QString::fromUtf8(primeira ? TituloPrimeira : TituloSegunda), Comp17);
        Job.print(++l, 1, traco);
        ++l;
    };
    // Room for a row and the line that closes its block; otherwise the next page, headed again.
    const auto caber = [&](int linhas, bool primeira, bool comQuinzena) {
        if (l + linhas <= LinhasPagina)
            return false;
        Job.newPage();
        cabecalho();
        if (comQuinzena)
            quinzena(primeira, true);
        return true;
    };
    const auto linhaMotivo = [&](int primeiroDia) {
        QString s = Dados.FieldByName("Motivo").AsString().left(35).leftJustified(35);
        // Fifteen days of five characters each follow the 35 of the reason, 110 in all; a count of
        // 3 becomes four blanks and the digit.
        for (int d = primeiroDia; d < primeiroDia + 15; ++d) {
            const Field& f = Dados.FieldByName(QString::number(d));
            s += QString::number(qint64(f.AsFloat())).left(5).rightJustified(5);
        }
        return s;
    };
    cabecalho();
    for (bool primeira : {true, false}) {
        bool abrir = true;
        if (!primeira) {
            // The second fortnight's heading comes with at least one row.
            Job.print(l++, 1, traco);
            // Five lines are the four of the heading plus one row, so l may be at most 61. On a
            // new page the result is true and the heading draws its own top rule.
            abrir = caber(5, primeira, false);
        }
        quinzena(primeira, abrir);
        for (Dados.First(); !Dados.Eof(); Dados.Next()) {
            caber(1, primeira, true);
            Job.print(l++, 1, linhaMotivo(primeira ? 1 : 16), Comp17);
        }
    }
    Job.print(l, 1, traco);
    // The print moved the dataset's cursor to the end twice; this puts it back on the first row.
    Dados.First();
    Job.finish();
}
