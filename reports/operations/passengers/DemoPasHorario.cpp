/*
 * Produces the passenger statement as two linked lists, the trips and the schedules with their
 * totals. CalcularDemonstrativo runs one SQL text per slice of the period, computes the measures
 * of each trip, sorts the trips, adds them up by schedule, line and whole, and loads both lists.
 * Rows are plain vectors addressed by the pv and ph positions, which have to follow the field
 * tables. Averages and rates are worked out again from the sums at each level.
 * FiltrarViagensPasHorario then narrows the trips to the current schedule row, while
 * AbrirPassagensPorTipo runs a separate summary by ticket type.
 */
#include "DemoPasHorario.h"

#include "DataSet.h"
#include "DemoPorHorario.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyNumberFormats.h"
#include "KyQuery.h"
#include "PassagemLegado.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const char* const SNenhumRegistroPas = "Nenhum registro encontrado.";
const char* const SInformeDatas = "Informe o filtro de data inicial e data final para prosseguir com a consulta";

// One column of a list, describing both the field in memory and its display. Memoria takes
// everything but the format, and Formatar applies label, format and visibility. A null Rotulo or
// Formato means that Formatar leaves that property alone.
struct TCampoDemo {
    const char* Nome;
    TFieldType Tipo;
    // For text fields this is the length of the field. The rows are cut to the same lengths by
    // literals in CalcularDemonstrativo, so a changed length has to be changed there too.
    int Tamanho;
    const char* Rotulo;
    int Largura;
    const char* Formato;
    TOpcoesColuna Opcoes;
};

const char* const FDinheiro = "#,##0.00";
const char* const FQtd = "#,##0";
// The values shown with this format are already multiplied by 100: a use of three quarters is
// stored as 75, not as 0.75.
const char* const FPerc = "#,##0.00%";

// The measures both lists carry, after their own leading fields.
#define KY_MEDIDAS_FIM                                                                                                 \
    {"ReceitaMaxima", ftFloat, 0, "Receita máxima", 15, FDinheiro, {}},                                                \
        {"Aproveitamento", ftFloat, 0, "Aproveitamento", 14, FPerc, {}}, {"IAP", ftFloat, 0, "IAP", 7, FDinheiro, {}}, \
        {"TicketMedio", ftFloat, 0, "Ticket médio", 12, FDinheiro, {}},                                                \
        {"KmMedio", ftFloat, 0, "Km médio", 12, FDinheiro, {}},                                                        \
        {"KmPassagemVendida", ftFloat, 0, "Km passagem vendida", 20, FDinheiro, {}},                                   \
        {"KmMaximoPassagemOferta", ftFloat, 0, "Km máximo ofertas", 18, FDinheiro, {}},                                \
        {"AproveitamentoKm", ftFloat, 0, "% Aproveitamento Km", 20, FDinheiro, {}},                                    \
        {"KmVendidoKmRodado", ftFloat, 0, "Km vendido/Km rodado", 20, FDinheiro, {}},                                  \
    {                                                                                                                  \
        "Coeficiente", ftFloat, 0, "Coeficiente", 18, "0.000000", {}                                                   \
    }

// The order of the entries is part of the contract: rows are loaded as vectors without names, so
// entry n here must be the column numbered n in the pv list below. The shared measures of
// KY_MEDIDAS_FIM fill ten consecutive places.
const std::vector<TCampoDemo> CamposViagemPas = {
    {"Viagem_DataSaida_Mes", ftInteger, 0, nullptr, 0, nullptr, coOculto},
    {"Viagem_DataSaida_MesNome", ftString, 10, nullptr, 0, nullptr, coOculto},
    {"Viagem_Id", ftInteger, 0, nullptr, 0, nullptr, coOculto},
    {"Linha_Codigo", ftString, 5, "Linha", 6, nullptr, coOculto},
    {"Horario_Id", ftInteger, 0, nullptr, 0, nullptr, coOculto},
    {"Horario_Sentido", ftString, 5, nullptr, 0, nullptr, coOculto},
    {"Viagem_Descricao", ftString, 65, "Descrição", 33, nullptr, coOculto},
    {"Viagem_DataSaida", ftDate, 0, "Data saída", 10, nullptr, {}},
    {"Viagem_DiaSaida", ftString, 3, "Dia saída", 10, nullptr, {}},
    {"Viagem_HoraSaida", ftTime, 0, "Horário", 5, "hh:nn", coOculto},
    {"Viagem_Tipo", ftString, 12, "Tipo", 10, nullptr, {}},
    {"TipoVeiculo_Codigo", ftString, 2, nullptr, 0, nullptr, coOculto},
    {"TipoVeiculo_Descricao", ftString, 15, "Categoria", 25, nullptr, {}},
    {"QtdPassagem", ftInteger, 0, "Passagens", 10, FQtd, {}},
    {"ReceitaEncomendas", ftFloat, 0, "Receita enc.", 12, FDinheiro, coOculto},
    {"Receita", ftFloat, 0, "Receita", 12, FDinheiro, {}},
    {"Intermediacao", ftFloat, 0, "Intermediação", 12, FDinheiro, {}},
    {"KmPercurso", ftFloat, 0, "Km percurso", 10, "#,##0.0", {}},
    {"CustoKm", ftFloat, 0, "Custo/km", 8, FDinheiro, coOculto},
    {"ReceitaPorKm", ftFloat, 0, "Receita/km", 10, FDinheiro, {}},
    {"QtdPoltrona", ftInteger, 0, "Lugares", 8, nullptr, {}},
    KY_MEDIDAS_FIM,
    {"ViagemTotalKmPassagem", ftFloat, 0, nullptr, 0, nullptr, coOculto},
    {"ViagemTotalTarifaPassagem", ftFloat, 0, nullptr, 0, nullptr, coOculto},
    {"PoltronasLivres", ftInteger, 0, "Poltronas livres", 15, FDinheiro, {}},
    {"TempoAntecedenciaMinimo", ftString, 25, "Antecedência mínima", 20, nullptr, {}},
    {"TempoAntecedenciaMedio", ftString, 25, "Antecedência média", 20, nullptr, {}},
    {"TempoAntecedenciaMaximo", ftString, 25, "Antecedência máxima", 20, nullptr, {}},
};
// Positions of the trip columns in a row. A column added to CamposViagemPas needs its name at the
// same place here, otherwise the values after it land in the wrong fields. pvCampos comes last
// because it is the row size. The three pvAnt names must stay adjacent and in this order, since a
// loop fills them as pvAntMin + i.
enum {
    pvMes,
    pvMesNome,
    pvId,
    pvLinha,
    pvHorario,
    pvSentido,
    pvDescricao,
    pvData,
    pvDia,
    pvHora,
    pvTipo,
    pvTVCodigo,
    pvTVDescricao,
    pvQtdPassagem,
    pvReceitaEncomendas,
    pvReceita,
    pvIntermediacao,
    pvKmPercurso,
    pvCustoKm,
    pvReceitaPorKm,
    pvQtdPoltrona,
    pvReceitaMaxima,
    pvAproveitamento,
    pvIAP,
    pvTicketMedio,
    pvKmMedio,
    pvKmPassagemVendida,
    pvKmMaximo,
    pvAproveitamentoKm,
    pvKmVendidoKmRodado,
    pvCoeficiente,
    pvTotalKm,
    pvTotalTarifa,
    pvPoltronasLivres,
    pvAntMin,
    pvAntMed,
    pvAntMax,
    pvCampos
};

// Bound by position to the ph list below, as the trip fields are to theirs. Three columns exist
// here and not in the trips besides the period text: Quebra, QtdViagem and ReceitaPorViagem. The
// description holds 63 characters here against 65 in the trip list.
const std::vector<TCampoDemo> CamposHorarioPas = {
    {"Quebra", ftInteger, 0, nullptr, 0, nullptr, coOculto},
    {"Periodo", ftString, 25, nullptr, 0, nullptr, coOculto},
    {"Viagem_DataSaida_Mes", ftInteger, 0, nullptr, 0, nullptr, coOculto},
    {"Viagem_DataSaida_MesNome", ftString, 10, "Mês", 6, nullptr, {}},
    {"Linha_Codigo", ftString, 5, "Linha", 6, nullptr, {}},
    {"Horario_Id", ftInteger, 0, nullptr, 0, nullptr, coOculto},
    {"Horario_Sentido", ftString, 5, nullptr, 0, nullptr, coOculto},
    {"Viagem_Descricao", ftString, 63, "Descrição", 33, nullptr, {}},
    {"Viagem_HoraSaida", ftTime, 0, "Horário", 7, "hh:nn", {}},
    {"Viagem_Tipo", ftString, 12, "Tipo", 10, nullptr, {}},
    {"QtdPassagem", ftInteger, 0, "Passagens", 10, FQtd, {}},
    {"ReceitaEncomendas", ftFloat, 0, "Receita enc.", 12, FDinheiro, coOculto},
    {"Receita", ftFloat, 0, "Receita", 12, FDinheiro, {}},
    {"Intermediacao", ftFloat, 0, "Intermediação", 12, FDinheiro, {}},
    {"QtdViagem", ftInteger, 0, "Viagens", 8, FQtd, {}},
    {"ReceitaPorViagem", ftFloat, 0, "Receita/viagem", 15, FDinheiro, {}},
    {"KmPercurso", ftFloat, 0, "Km percurso", 10, FDinheiro, {}},
    {"CustoKm", ftFloat, 0, "Custo/km", 8, FDinheiro, coOculto},
    {"ReceitaPorKm", ftFloat, 0, "Receita/km", 10, FDinheiro, {}},
    {"QtdPoltrona", ftInteger, 0, "Lugares", 8, nullptr, {}},
    KY_MEDIDAS_FIM,
    {"HorarioTotalKmPassagem", ftFloat, 0, nullptr, 0, nullptr, coOculto},
    {"HorarioTotalTarifaPassagem", ftFloat, 0, nullptr, 0, nullptr, coOculto},
    {"PoltronasLivres", ftInteger, 0, "Poltronas livres", 15, FDinheiro, {}},
    {"TempoAntecedenciaMinimo", ftString, 25, "Antecedência mínima", 20, nullptr, {}},
    {"TempoAntecedenciaMedio", ftString, 25, "Antecedência média", 20, nullptr, {}},
    {"TempoAntecedenciaMaximo", ftString, 25, "Antecedência máxima", 20, nullptr, {}},
};
#undef KY_MEDIDAS_FIM
// Positions of the schedule columns. Several names match the pv list but have other numbers, so a
// pv name must not index a schedule row: pvReceita is 15 while phReceita is 12. phCampos, at the
// end, gives the row size.
enum {
    phQuebra,
    phPeriodo,
    phMes,
    phMesNome,
    phLinha,
    phHorario,
    phSentido,
    phDescricao,
    phHora,
    phTipo,
    phQtdPassagem,
    phReceitaEncomendas,
    phReceita,
    phIntermediacao,
    phQtdViagem,
    phReceitaPorViagem,
    phKmPercurso,
    phCustoKm,
    phReceitaPorKm,
    phQtdPoltrona,
    phReceitaMaxima,
    phAproveitamento,
    phIAP,
    phTicketMedio,
    phKmMedio,
    phKmPassagemVendida,
    phKmMaximo,
    phAproveitamentoKm,
    phKmVendidoKmRodado,
    phCoeficiente,
    phTotalKm,
    phTotalTarifa,
    phPoltronasLivres,
    phAntMin,
    phAntMed,
    phAntMax,
    phCampos
};

// The same keys in the same order as ChavePas followed by the date, so the list shows the trips in
// the order in which they were added up. Its first four fields are also the ones
// FiltrarViagensPasHorario filters by.
const char* const OrdemViagem = "Viagem_DataSaida_Mes;Linha_Codigo;Horario_Sentido;Viagem_HoraSaida;Viagem_DataSaida";

// The display format is not carried over, so each Criar has to be followed by Formatar.
std::vector<TKyCampoMemoria> Memoria(const std::vector<TCampoDemo>& Campos)
{
    std::vector<TKyCampoMemoria> r;
    for (const TCampoDemo& c : Campos)
        r.push_back({c.Nome, c.Tipo, c.Tamanho, c.Rotulo, c.Largura, c.Opcoes});
    return r;
}

// Sets visibility from the table alone, which undoes what ExibirColunasDemoPasHorario chose; that
// call therefore has to come after this one. Labels are decoded as UTF-8 because they hold
// accented letters.
void Formatar(TKyClientDataSet& Lista, const std::vector<TCampoDemo>& Campos)
{
    for (const TCampoDemo& c : Campos) {
        Field& f = Lista.FieldByName(c.Nome);
        if (c.Formato)
            f.setDisplayFormat(QString::fromLatin1(c.Formato));
        if (c.Rotulo)
            f.setDisplayLabel(QString::fromUtf8(c.Rotulo));
        f.setVisible(!c.Opcoes.Tem(coOculto));
    }
}

bool Finito(double v)
{
    return std::isfinite(v);
}

// A / B, empty when B is 0 (or the quotient is not a number); rounded to Casas with halves away
// from zero when asked.
Variant Razao(double A, double B, double Fator = 1, int Casas = -1)
{
    if (B == 0 || !Finito(A) || !Finito(B))
        return Variant();
    // The factor is applied before the rounding: 450 / 600 with factor 100 and two places gives
    // 75.00, and 1 / 3 gives 33.33. A quotient that overflows to infinity is answered with an
    // empty value by the test below.
    double v = A / B * Fator;
    if (!Finito(v))
        return Variant();
    // The default of -1 leaves the quotient unrounded, while 0 would round it to a whole number.
    if (Casas >= 0)
        v = double(RoundDec(Casas, v));
    return Variant(v);
}

double Moeda4(double v)
{
    return double(RoundDec(4, v));
}

// What a schedule row or total adds up from its trips or rows.
struct TSomas {
    // Holds quantities that can be added up. Averages and percentages cannot, so escrever derives
    // them from these sums. Counts are doubles as well and are turned back into whole numbers when
    // a row is written.
    double QtdPassagem = 0, QtdViagem = 0, QtdPoltrona = 0, Receita = 0, Intermediacao = 0, KmPercurso = 0;
    double ReceitaEncomendas = 0, PoltronasLivres = 0, CustoKm = 0, ReceitaMaxima = 0, KmVendido = 0;
    double KmMaximo = 0, TotalKm = 0, TotalTarifa = 0;

    // Adds a schedule into its line, and a line into the grand total. A new field has to be added
    // here too, or it would be right on the schedule rows and stay 0 on both totals.
    void Somar(const TSomas& o)
    {
        QtdPassagem += o.QtdPassagem;
        QtdViagem += o.QtdViagem;
        QtdPoltrona += o.QtdPoltrona;
        Receita += o.Receita;
        Intermediacao += o.Intermediacao;
        KmPercurso += o.KmPercurso;
        ReceitaEncomendas += o.ReceitaEncomendas;
        PoltronasLivres += o.PoltronasLivres;
        CustoKm += o.CustoKm;
        ReceitaMaxima += o.ReceitaMaxima;
        KmVendido += o.KmVendido;
        KmMaximo += o.KmMaximo;
        TotalKm += o.TotalKm;
        TotalTarifa += o.TotalTarifa;
    }
};

// Lets empty measures take part in sums as 0, for instance the ticket totals of a trip when the
// sold kilometres were not asked for.
double Num(const Variant& v)
{
    return v.isNullOrUnassigned() ? 0.0 : v.toDouble();
}

// The schedule key of the trips: a month (0 without grouping by month) before the line.
const TChaveHorario ChavePas = {{pvMes, pvLinha}, {pvSentido, pvHora}};

// A null stays null instead of becoming an empty text; other values are cut to the length of the
// field they go into.
Variant TextoPas(const Field& f, int tamanho)
{
    return f.IsNull() ? Variant() : Variant(f.AsString().left(tamanho));
}

QString DataBr(TDateTime d)
{
    return d.toQDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Identifies a schedule without its date. It must come out equal to the keys of porHorario, which
// are put together from the parts of the departure keys; a different separator or time format
// would find nothing and give 0 kilometres.
QString ChaveHorario(const QString& Linha, const QString& Sentido, TDateTime Hora)
{
    return Linha + QLatin1Char('|') + Sentido + QLatin1Char('|') + Hora.toQTime().toString(QStringLiteral("hh:mm"));
}

} // namespace

// Any number outside 1 to 12 gives an empty text, which includes the 0 used when the statement is
// not grouped by month.
QString NomeMesCurto(int Mes)
{
    static const std::array<const char*, 12> nomes = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                                      "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    return Mes >= 1 && Mes <= 12 ? QString::fromLatin1(nomes[std::size_t(Mes - 1)]) : QString();
}

QString NomeDiaCurto(TDateTime Data)
{
    return DiaSemanaCurto(Data);
}

// Reports the first failure found. The empty dates are ruled out before any comparison or
// decoding, and the order is judged by date, so times of day do not matter. The limit to one year
// is needed because the grouping and AjustarPeriodoMes know a month by its number alone: March of
// two years would fall into one row.
TFalhaPeriodoPasHorario VerificarPeriodoPasHorario(TDateTime DataInicial, TDateTime DataFinal)
{
    using F = TFalhaPeriodoPasHorario;
    if (DataInicial.isZero())
        return F::InicialVazia;
    if (DataFinal.isZero())
        return F::FinalVazia;
    if (DataFinal.datePart() < DataInicial.datePart())
        return F::Invertido;
    if (DataInicial.decode().year != DataFinal.decode().year)
        return F::AnosDiferentes;
    return F::Nenhuma;
}

QString MensagemPeriodoPasHorario(TFalhaPeriodoPasHorario Falha)
{
    using F = TFalhaPeriodoPasHorario;
    switch (Falha) {
    case F::InicialVazia:
        return QStringLiteral("O campo '%1' não pode ficar em branco.").arg(QStringLiteral("Data saída inicial"));
    case F::FinalVazia:
        return QStringLiteral("O campo '%1' não pode ficar em branco.").arg(QStringLiteral("Data saída final"));
    case F::Invertido: return QStringLiteral("Período inválido.");
    case F::AnosDiferentes: return QStringLiteral("As datas de saída informadas devem estar dentro do mesmo ano.");
    // No failure, no text. The switch has no default branch, so compilers that check switches over
    // enums can point out a value added later.
    case F::Nenhuma: break;
    }
    return QString();
}

// Reads how many days are added to the start of each slice of the period. A missing, non-numeric,
// zero or negative value gives 0, with which FatiasPeriodo cuts the period into single days.
int DiasPorConsulta(SqlConnection& Conexao)
{
    const Variant v = KyScalar(
        Conexao,
        QStringLiteral("SELECT Valor FROM Parametro WHERE Nome = 'QntDiasUDemoPasHorario' ORDER BY Id LIMIT 1"));
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// Cuts the period into consecutive slices with both ends included. N is added to the first day, so
// a full slice spans N + 1 dates: with N = 10, 1 to 31 March becomes 1-11, 12-22 and 23-31. An
// inverted period gives no slice. The slices do not overlap, so a trip, having one departure date,
// falls into a single slice and is not read twice.
std::vector<TFatiaPeriodo> FatiasPeriodo(TDateTime DataInicial, TDateTime DataFinal, int N)
{
    const TDateTime ini = DataInicial.datePart(), fim = DataFinal.datePart();
    if (fim < ini)
        return {};
    const qint64 dias = ini.toQDate().daysTo(fim.toQDate());
    // A period whose ends lie fewer than N days apart needs no cutting.
    if (dias < N)
        return {{ini, fim}};
    std::vector<TFatiaPeriodo> r;
    for (TDateTime d = ini; d <= fim;) {
        // Without the lower limit of 0 a negative N would put the end before the start, d would
        // not move forward and the loop would not finish. The outer min keeps the last slice
        // inside the period.
        const TDateTime ate = std::min(d.addDays(std::max(N, 0)), fim);
        r.push_back({d, ate});
        d = ate.addDays(1);
    }
    return r;
}

// Narrows the period to the part of it that lies in one month. For 10 March to 20 May, month 3
// gives 10-31 March, month 4 gives 1-30 April and month 5 gives 1-20 May. It expects a month
// inside the period and both dates in the same year, as the year is taken from the initial date.
void AjustarPeriodoMes(int Mes, TDateTime& DataInicial, TDateTime& DataFinal)
{
    const QDate ini = DataInicial.toQDate(), fim = DataFinal.toQDate();
    const QDate primeiro(ini.year(), Mes, 1);
    // One month on and one day back finds the last day whatever the month's length, leap years
    // included.
    const QDate ultimo = primeiro.addMonths(1).addDays(-1);
    if (Mes == ini.month()) {
        // The minimum matters when the period starts and ends in the same month: 10 to 20 March
        // must stay as it is and not stretch to the 31st.
        DataFinal = TDateTime::fromQDate(std::min(ultimo, fim));
    } else if (Mes == fim.month()) {
        DataInicial = TDateTime::fromQDate(primeiro);
    } else {
        DataInicial = TDateTime::fromQDate(primeiro);
        DataFinal = TDateTime::fromQDate(ultimo);
    }
}

// Returns the text of the trip query and adds the filter values to Binds. The placeholders
// FiltroDataInicial and FiltroDataFinal are left without values, because the caller binds them
// anew for each slice and runs the same text again.
QString SqlDemoPasHorario(const TParametrosDemoPasHorario& P, SqlBinds& Binds)
{
    // Each call adds its own values to Binds and returns a condition that goes into a different
    // level of the statement. The ticket part restricts the innermost grouping, the line and extra
    // parts restrict the joined trips, and the situation part goes into HAVING because it tests
    // columns worked out for each trip.
    const TFiltroPassagemPartes filtroPassagem = MontarFiltroPassagemPartes(P, false, Binds);
    const QString filtroExtra = MontarFiltroExtra(P, Binds);
    const QString situacao = CondicaoSituacoes(P, Binds);
    // Counts different seats, not tickets, so a seat sold on two stretches of the trip counts
    // once. The cast makes seat texts such as "07" and "7" the same number. When free seats are
    // not asked for, a constant 0 spares the distinct count.
    const QString poltronas = P.CalcularPoltronasLivre
                                  ? QStringLiteral("COUNT(DISTINCT CAST(Passagem.Poltrona AS UNSIGNED))")
                                  : QStringLiteral("0");
    // Both variants deliver the same three column names, so the reading code finds them whether
    // the times were asked for or not. The trip's own date is passed as both ends of the period,
    // which limits each time to that day.
    const QString antecedencia = P.CalcularTempoAntecedencia ? QStringLiteral(R"(
               Func_CalcularTempoAntecedenciaCompras('Mínima', T.Linha_Codigo, T.Horario_Sentido, T.Viagem_DataSaida,
                                                     T.Viagem_DataSaida, T.Viagem_HoraSaida) AS TempoAntecedenciaMinimo,
               Func_CalcularTempoAntecedenciaCompras('Média', T.Linha_Codigo, T.Horario_Sentido, T.Viagem_DataSaida,
                                                     T.Viagem_DataSaida, T.Viagem_HoraSaida) AS TempoAntecedenciaMedio,
               Func_CalcularTempoAntecedenciaCompras('Máxima', T.Linha_Codigo, T.Horario_Sentido, T.Viagem_DataSaida,
                                                     T.Viagem_DataSaida, T.Viagem_HoraSaida) AS TempoAntecedenciaMaximo,)")
                                                             : QStringLiteral(R"(
               NULL AS TempoAntecedenciaMinimo, NULL AS TempoAntecedenciaMedio, NULL AS TempoAntecedenciaMaximo,)");
    // The trip's first (origin) or last active stop, in the order of the stops' running minutes
    // (never NULL), read along the trip's key of them from either end.
    const auto parada = [](const char* ordem) {
        return QStringLiteral(R"((SELECT Seccionamento.Codigo FROM ViagemItem FORCE INDEX (IX_ViagemItem_Tempo)
          JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         WHERE ViagemItem.Viagem_Id = T.Viagem_Id AND ViagemItem.Ativa = 1
         ORDER BY %1 LIMIT 1))")
            .arg(QLatin1String(ordem));
    };
    // Stops with equal minutes are told apart by their id, ascending for the origin and descending
    // for the destination, so each end picks one fixed stop. Both results are SQL expressions,
    // used as columns and, when the use of revenue is asked for, again inside the fare calls.
    const QString origem = parada("ViagemItem.TempoTotal, ViagemItem.Id");
    const QString destino = parada("ViagemItem.TempoTotal DESC, ViagemItem.Id DESC");
    // The fares of the trip's whole stretch, from its real origin to its real destination.
    const QString tarifas = P.CalcularAproveitamento ? QStringLiteral(R"(
       Func_ConsTarifa(T.Linha_Codigo, %1, %2, %1, %2, T.TipoVeiculo_Id, T.Viagem_DataSaida,
                       TRUE, TRUE, FALSE, FALSE, FALSE, FALSE) AS TarifaCheia,
       Func_ConsTarifaAdicional(T.Linha_Codigo, %1, %2, T.TipoVeiculo_Id, T.Viagem_DataSaida) AS TarifaAdicional,
       Func_ConsTarifaSeguro(T.PoderConcedente_Id, IFNULL(Func_ViagemKmTotal(T.Viagem_Id), 0)) AS TarifaSeguro,
       Func_ConsDesconto('Efetivo', CURRENT_DATE, NULL, T.Linha_Codigo, T.Viagem_DataSaida, T.Viagem_HoraSaida,
                         T.Horario_Sentido, %1, %2, %1, %2, T.TipoVeiculo_Id) AS DescontoPercentual,)")
                                                           .arg(origem, destino)
                                                     : QString();
    // The tickets summed by departure first, read once (keyed by date first, as the km sold, and
    // left unsorted: the trips group them again); the
    // departures then joined to their line, schedule and trip (a line's company rows counting its
    // tickets again, as a ticket's join did) and the trips' situations tested once per trip. A
    // departure is one trip's, so its distinct seats are the trip's. The trip's description,
    // stops, km and seats are worked out in the statement as the trip routines do, once per trip
    // kept (the description once per line and direction, by the server's subquery cache); called
    // as routines, they took most of its time.
    QString sql =
        QStringLiteral(R"(SELECT T.Viagem_Id, T.Horario_Id, T.Linha_Codigo, T.PoderConcedente_Id, T.Horario_Sentido,
       T.Viagem_DataSaida, T.Viagem_HoraSaida, T.Viagem_Tipo, T.CustoKm, T.ReceitaEncomendas, T.TipoVeiculo_Id,
       T.TipoVeiculo_Codigo, T.TipoVeiculo_Descricao, T.QtdPassagem, T.QtdPassagemTrecho, T.Receita, T.Intermediacao,
       T.Viagem_Situacao, T.Horario_Situacao, T.Horario_Paralisado,
       (SELECT IF(T.SentidoHorario = 'Ida', CONCAT(Origem.Nome, ' x ', Destino.Nome),
                  CONCAT(Destino.Nome, ' x ', Origem.Nome))
          FROM Linha
          JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
          JOIN Pessoa AS Empresa ON Empresa.Id = Linha.Pessoa_Id
         WHERE Linha.Id = T.Linha_Id) AS Viagem_Descricao,
       )")
        + origem + QStringLiteral(" AS Origem_Codigo,\n       ") + destino + QStringLiteral(R"( AS Destino_Codigo,
       IFNULL((SELECT MAX(LinhaKmTempo.KmPercurso) - MIN(LinhaKmTempo.KmPercurso)
                 FROM ItinerarioLinhaRota
                 STRAIGHT_JOIN ViagemItem ON ViagemItem.Viagem_Id = T.Viagem_Id AND ViagemItem.Ativa = 1
                 STRAIGHT_JOIN LinhaKmTempo ON LinhaKmTempo.Sentido = T.SentidoHorario
                      AND LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
                      AND LinhaKmTempo.ComplementoRota_Id = ViagemItem.ComplementoRota_Id
                WHERE ItinerarioLinhaRota.Linha_Id = T.Linha_Id), 0) AS KmPercurso,
       IF(EXISTS(SELECT 1 FROM ViagemItem
                   JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
                   JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
                  WHERE ViagemItem.Viagem_Id = T.Viagem_Id AND ViagemItem.Ativa = 1),
          (SELECT IFNULL(MAX(VizoPoltronaItem.Numero), 0) FROM VizoPoltronaItem
            WHERE VizoPoltronaItem.VizoPoltrona_Id = T.VizoPoltrona_Id), 0) AS ViagemQtdPoltronaTrecho,
       (SELECT COUNT(*) FROM ViagemCamaMotorista WHERE ViagemCamaMotorista.Viagem_Id = T.Viagem_Id)
         AS QtdCamaMotorista,)")
        + antecedencia + tarifas + QStringLiteral(R"(
       1 AS Um
  FROM (SELECT STRAIGHT_JOIN Viagem.Id AS Viagem_Id, Viagem.Horario_Id, Linha.Codigo AS Linha_Codigo,
               Linha.PoderConcedente_Id, Partida.Horario_Sentido,
               Viagem.DataSaida AS Viagem_DataSaida, Viagem.HoraSaida AS Viagem_HoraSaida,
               Viagem.Tipo AS Viagem_Tipo, IFNULL(Viagem.CustoKm, 0) AS CustoKm,
               IFNULL(Viagem.ReceitaEncomendas, 0) AS ReceitaEncomendas, TipoVeiculo.Id AS TipoVeiculo_Id,
               TipoVeiculo.CategoriaZVD AS TipoVeiculo_Codigo,
               TipoVeiculo.Descricao_Reduzida AS TipoVeiculo_Descricao,
               SUM(Partida.QtdPassagem) AS QtdPassagem, MAX(Partida.QtdPassagemTrecho) AS QtdPassagemTrecho,
               SUM(Partida.Receita) AS Receita, SUM(Partida.Intermediacao) AS Intermediacao,
               Linha.Id AS Linha_Id, Horario.Sentido AS SentidoHorario,
               IFNULL(Viagem.VizoPoltrona_Id, Horario.VizoPoltrona_Id) AS VizoPoltrona_Id,
               )")
        + ColunasSituacao(QStringLiteral("Viagem.Id"), QStringLiteral("Viagem.Horario_Id"),
                          QStringLiteral("Viagem.DataSaida"))
        + QStringLiteral(R"(
          FROM (SELECT Passagem.CodLin, IF(Passagem.Sentido = '1', 'Ida', 'Volta') AS Horario_Sentido,
                       Passagem.Saida, Passagem.HorInic, COUNT(*) AS QtdPassagem, )")
        + poltronas + QStringLiteral(R"( AS QtdPassagemTrecho,
                       SUM()")
        + QString::fromLatin1(SqlReceitaPassagem) + QStringLiteral(R"() AS Receita,
                       SUM(IFNULL(Complemento.IntermediacaoValor, 0)) AS Intermediacao
                  FROM RoDaz.MVDQA50 AS Passagem
                  LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
                 WHERE )")
        + filtroPassagem.Passagem + QStringLiteral(R"(
                   AND Passagem.Saida >= :FiltroDataInicial AND Passagem.Saida <= :FiltroDataFinal
                   AND )")
        + QString::fromLatin1(SqlPassagemContada) + QStringLiteral(R"(
                 GROUP BY Passagem.Saida, Passagem.HorInic, Passagem.CodLin, Horario_Sentido
                 ORDER BY NULL) AS Partida
          JOIN Linha ON Linha.Codigo = Partida.CodLin
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
          JOIN Horario ON Horario.Linha_Id = Linha.Id AND Horario.Sentido = Partida.Horario_Sentido
          JOIN Viagem FORCE INDEX (Viagem_Unique) ON Viagem.Horario_Id = Horario.Id
               AND Viagem.DataSaida = Partida.Saida AND Viagem.HoraSaida = Partida.HorInic
          JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id
         WHERE )")
        + filtroPassagem.Linha + QStringLiteral("\n           AND ") + filtroExtra + QStringLiteral(R"(
         GROUP BY Viagem.Id
        HAVING )")
        + situacao + QStringLiteral(") AS T");
    return sql;
}

// Creates both lists with their fields and no rows, so they have columns before the first
// calculation. The trip list gets an index; the schedule list gets none, because its rows must
// stay in the order written, with each line total after its schedules.
void PrepararDemoPasHorario(TKyClientDataSet& Horario, TKyClientDataSet& Viagem)
{
    Viagem.Criar(Memoria(CamposViagemPas));
    Formatar(Viagem, CamposViagemPas);
    Viagem.setIndexFieldNames(QString::fromLatin1(OrdemViagem));
    Horario.Criar(Memoria(CamposHorarioPas));
    Formatar(Horario, CamposHorarioPas);
}

// Shows the optional columns that were asked for and hides the rest. It has to follow Formatar,
// which sets visibility from the field tables. The index column is set per list, since trips and
// schedules have separate flags for it, and the month name is shown when the statement is grouped
// by month.
void ExibirColunasDemoPasHorario(const TParametrosDemoPasHorario& P, TKyClientDataSet& Horario,
                                 TKyClientDataSet& Viagem)
{
    for (TKyClientDataSet* l : {&Horario, &Viagem}) {
        l->FieldByName("ReceitaMaxima").setVisible(P.CalcularAproveitamento);
        l->FieldByName("Aproveitamento").setVisible(P.CalcularAproveitamento);
        l->FieldByName("KmVendidoKmRodado").setVisible(P.CalcularKmVendidoRodado);
        l->FieldByName("Coeficiente").setVisible(P.CalcularKmVendidoRodado);
    }
    Horario.FieldByName("IAP").setVisible(P.CalcularIAPHorario);
    Viagem.FieldByName("IAP").setVisible(P.CalcularIAPViagem);
    Horario.FieldByName("Viagem_DataSaida_MesNome").setVisible(P.AgruparPorMesLinha);
}

// Fills both lists and returns a text with the period and the time taken. It throws when both
// dates are missing or when no trip is found; by then the old rows are already gone, so a failed
// run does not leave the result of an earlier one on display. Aviso receives progress texts and
// may be left empty.
QString CalcularDemonstrativo(SqlConnection& Conexao, const TParametrosDemoPasHorario& P, int DiasPorConsulta,
                              TKyClientDataSet& Horario, TKyClientDataSet& Viagem, const TAvisoDemo& Aviso)
{
    QElapsedTimer relogio;
    relogio.start();
    const auto avisar = [&](const QString& t) {
        if (Aviso)
            Aviso(t);
    };
    // An inactive list has nothing to empty, so each one is tested first.
    if (Viagem.Active())
        Viagem.EmptyDataSet();
    if (Horario.Active())
        Horario.EmptyDataSet();
    if (P.DataInicial.isZero() && P.DataFinal.isZero())
        throw Exception(QString::fromUtf8(SInformeDatas));

    // The statement query, slice by slice, into one list.
    SqlBinds binds;
    // Built once for all slices; the filter values collected here are the same for each of them.
    const QString sql = SqlDemoPasHorario(P, binds);
    const auto fatias = FatiasPeriodo(P.DataInicial, P.DataFinal, DiasPorConsulta);
    std::vector<std::vector<Variant>> viagens;
    for (const TFatiaPeriodo& f : fatias) {
        if (fatias.size() == 1)
            avisar(QStringLiteral("Consultando dados: ") + DataBr(f.Inicial) + QStringLiteral(" à ") + DataBr(f.Final));
        else
            avisar(QStringLiteral("Consultando...\nPeríodo: ") + DataBr(f.Inicial) + QStringLiteral(" à ")
                   + DataBr(f.Final));
        // A copy per slice. Appending the dates to the shared list would leave the dates of
        // earlier slices in it.
        SqlBinds b = binds;
        b.push_back({"FiltroDataInicial", f.Inicial.toQDate().toString(Qt::ISODate)});
        b.push_back({"FiltroDataFinal", f.Final.toQDate().toString(Qt::ISODate)});
        auto q = KyOpenQuery(Conexao, sql, b);
        const bool comReceitaMaxima = P.CalcularAproveitamento;
        // Each column looked up once, not once a row.
        const Field& fViagem_DataSaida = q->FieldByName("Viagem_DataSaida");
        const Field& fViagem_Id = q->FieldByName("Viagem_Id");
        const Field& fLinha_Codigo = q->FieldByName("Linha_Codigo");
        const Field& fHorario_Id = q->FieldByName("Horario_Id");
        const Field& fHorario_Sentido = q->FieldByName("Horario_Sentido");
        const Field& fViagem_Descricao = q->FieldByName("Viagem_Descricao");
        const Field& fViagem_HoraSaida = q->FieldByName("Viagem_HoraSaida");
        const Field& fViagem_Tipo = q->FieldByName("Viagem_Tipo");
        const Field& fTipoVeiculo_Codigo = q->FieldByName("TipoVeiculo_Codigo");
        const Field& fTipoVeiculo_Descricao = q->FieldByName("TipoVeiculo_Descricao");
        const Field& fQtdPassagem = q->FieldByName("QtdPassagem");
        const Field& fReceitaEncomendas = q->FieldByName("ReceitaEncomendas");
        const Field& fReceita = q->FieldByName("Receita");
        const Field& fIntermediacao = q->FieldByName("Intermediacao");
        const Field& fKmPercurso = q->FieldByName("KmPercurso");
        const Field& fCustoKm = q->FieldByName("CustoKm");
        const Field& fViagemQtdPoltronaTrecho = q->FieldByName("ViagemQtdPoltronaTrecho");
        const Field& fQtdCamaMotorista = q->FieldByName("QtdCamaMotorista");
        const Field& fQtdPassagemTrecho = q->FieldByName("QtdPassagemTrecho");
        // The order has to match pvAntMin, pvAntMed and pvAntMax, which the loop at the end of the
        // row fills by offset. The pointers refer to fields of this slice's query and are of no
        // use after it.
        const Field* fAntecedencia[] = {&q->FieldByName("TempoAntecedenciaMinimo"),
                                        &q->FieldByName("TempoAntecedenciaMedio"),
                                        &q->FieldByName("TempoAntecedenciaMaximo")};
        for (q->First(); !q->Eof(); q->Next()) {
            // A row starts with all its columns empty, so a measure that is not asked for stays
            // empty unless a line below gives it a value.
            std::vector<Variant> r(pvCampos);
            const TDateTime data = fViagem_DataSaida.AsDateTime().datePart();
            // The month is the first part of the schedule key. With grouping, departures of one
            // schedule in March and April form two rows; without it the common 0 brings them
            // together in one.
            const int mes = P.AgruparPorMesLinha ? data.toQDate().month() : 0;
            r[pvMes] = mes;
            r[pvMesNome] = mes ? Variant(NomeMesCurto(mes)) : Variant(QString());
            r[pvId] = fViagem_Id.Value();
            r[pvLinha] = TextoPas(fLinha_Codigo, 5);
            r[pvHorario] = fHorario_Id.Value();
            r[pvSentido] = TextoPas(fHorario_Sentido, 5);
            r[pvDescricao] = TextoPas(fViagem_Descricao, 65);
            r[pvData] = data;
            r[pvDia] = NomeDiaCurto(data);
            r[pvHora] = fViagem_HoraSaida.AsDateTime().timePart();
            r[pvTipo] = TextoPas(fViagem_Tipo, 12);
            r[pvTVCodigo] = TextoPas(fTipoVeiculo_Codigo, 2);
            r[pvTVDescricao] = TextoPas(fTipoVeiculo_Descricao, 15);
            r[pvQtdPassagem] = fQtdPassagem.AsInteger();
            r[pvReceitaEncomendas] = fReceitaEncomendas.AsFloat();
            r[pvReceita] = fReceita.AsFloat();
            r[pvIntermediacao] = fIntermediacao.AsFloat();
            r[pvKmPercurso] = fKmPercurso.AsFloat();
            r[pvCustoKm] = fCustoKm.AsFloat();
            const int poltronasTrecho = fViagemQtdPoltronaTrecho.AsInteger();
            // The seats on offer are the vehicle's seats less one for each ViagemCamaMotorista row
            // of the trip: 44 seats and 2 such rows leave 42. The offered kilometres and the
            // maximum revenue are based on this figure.
            r[pvQtdPoltrona] = poltronasTrecho - fQtdCamaMotorista.AsInteger();
            r[pvPoltronasLivres] = P.CalcularPoltronasLivre ? poltronasTrecho - fQtdPassagemTrecho.AsInteger() : 0;
            // The flag must be tested first. The fare columns are part of the SQL only when the
            // use of revenue is asked for, so looking them up without it would search for fields
            // the query does not have.
            if (comReceitaMaxima && !q->FieldByName("TarifaCheia").IsNull()) {
                // The most the seats could earn at the full fare with insurance and add-ons, less
                // the effective discount; nothing without a fare.
                const double cheia = q->FieldByName("TarifaCheia").AsFloat();
                // The discount is a percentage of the full fare alone, rounded to cents before it
                // is taken off. With a fare of 100.00, 10% discount, insurance of 2.00, add-ons of
                // 5.00 and 40 seats: 100 + 2 - 10 + 5 = 97, times 40 gives 3880.
                const double desconto =
                    double(RoundDec(2, cheia * q->FieldByName("DescontoPercentual").AsFloat() / 100));
                r[pvReceitaMaxima] = Moeda4((cheia + q->FieldByName("TarifaSeguro").AsFloat() - desconto
                                             + q->FieldByName("TarifaAdicional").AsFloat())
                                            * Num(r[pvQtdPoltrona]));
            } else {
                // A trip without a fare adds 0 to the maximum of its schedule, and its own use of
                // revenue stays empty because that needs a maximum above 0.
                r[pvReceitaMaxima] = 0.0;
            }
            for (int i = 0; i < 3; ++i)
                r[pvAntMin + i] = TextoPas(*fAntecedencia[i], 25);
            viagens.push_back(std::move(r));
        }
    }
    // Tested after the last slice, so a slice without trips is no error as long as another one has
    // some.
    if (viagens.empty())
        throw Exception(QString::fromUtf8(SNenhumRegistroPas));

    // The passenger-kilometres of every departure of the period in one reading, by departure and
    // by schedule key.
    const bool kmVendido =
        P.CalcularKmVendidaKmMaximoOferta || P.CalcularIAPViagem || P.CalcularIAPHorario || P.CalcularKmVendidoRodado;
    // Two views of the same reading: partidas finds the kilometres of one departure for its trip
    // row, and porHorario lists date and kilometres under a key without the date, for summing over
    // a range of days.
    QMap<QString, TKmVendidoPartida> partidas;
    QHash<QString, std::vector<std::pair<TDateTime, double>>> porHorario;
    // Read when at least one of the four measures needs it, and for the whole period at once
    // instead of slice by slice.
    if (kmVendido) {
        partidas = LerKmVendido(Conexao, P, P.Linha_Codigo, P.Horario_Sentido, P.HoraSaida, P.DataInicial, P.DataFinal);
        for (auto it = partidas.cbegin(); it != partidas.cend(); ++it) {
            // A departure key has four parts parted by bars: line, direction, ISO date and time.
            // The date is taken out of the key and kept beside the kilometres, so that one
            // schedule can later be summed for a single month. A key with fewer parts would break
            // the access to k[3].
            const QStringList k = it.key().split(QLatin1Char('|'));
            porHorario[k[0] + QLatin1Char('|') + k[1] + QLatin1Char('|') + k[3]].emplace_back(
                TDateTime::fromQDate(QDate::fromString(k[2], Qt::ISODate)), it->KmVendido);
        }
    }
    // Adds the departures of one schedule with both limits included. The limits must carry no time
    // of day, since the dates stored are whole days. An unknown key gives an empty list and so 0.
    const auto kmVendidoHorario = [&](const QString& chave, TDateTime de, TDateTime ate) {
        double km = 0;
        for (const auto& [data, v] : porHorario.value(chave))
            if (data >= de && data <= ate)
                km += v;
        return Moeda4(km);
    };

    // Per trip.
    const int total = int(viagens.size());
    int n = 0;
    for (std::vector<Variant>& r : viagens) {
        avisar(QStringLiteral("Aguarde enquanto o sistema busca os dados...\nProcessando registros: %1/%2")
                   .arg(++n)
                   .arg(total));
        // Empty values count as 0 here, and the conditions below then leave the measures that
        // depend on them empty.
        const double qtd = Num(r[pvQtdPassagem]), receita = Num(r[pvReceita]), km = Num(r[pvKmPercurso]);
        const double poltronas = Num(r[pvQtdPoltrona]);
        // Two cases leave an average empty: a numerator of 0, caught here, and a divisor of 0,
        // caught by Razao. A trip with 10 tickets and no revenue therefore has an empty average
        // ticket, not one of 0.
        r[pvTicketMedio] = receita > 0 ? Razao(receita, qtd) : Variant();
        r[pvKmMedio] = km > 0 ? Razao(km, qtd) : Variant();
        r[pvReceitaPorKm] = km > 0 ? Razao(receita, km) : Variant();
        if (P.CalcularAproveitamento)
            r[pvAproveitamento] =
                Num(r[pvReceitaMaxima]) > 0 ? Razao(receita, Num(r[pvReceitaMaxima]), 100, 2) : Variant();
        // The measures from here on all rest on the sold kilometres; without that reading they
        // keep their empty values.
        if (!kmVendido)
            continue;
        // A departure that is not in the map yields a default TKmVendidoPartida and adds no entry.
        // The key has to be built by ChavePartida, in the form LerKmVendido used for the map.
        const TKmVendidoPartida k = partidas.value(ChavePartida(r[pvLinha].toString(), r[pvSentido].toString(),
                                                                r[pvData].toDateTime(), r[pvHora].toDateTime()));
        const double vendido = Moeda4(k.KmVendido);
        if (P.CalcularKmVendidaKmMaximoOferta) {
            r[pvKmPassagemVendida] = vendido;
            // The kilometres on offer are the distance times the seats: 300 km and 42 seats make
            // 12600, so 6300 sold kilometres are a use of 50.
            r[pvKmMaximo] = km * poltronas;
            r[pvAproveitamentoKm] = Razao(vendido, km * poltronas, 100);
        }
        // The same quotient as AproveitamentoKm above, but rounded to two decimals and controlled
        // by a flag of its own, so either can be present without the other.
        if (P.CalcularIAPViagem)
            r[pvIAP] = Razao(vendido, poltronas * km, 100, 2);
        if (P.CalcularKmVendidoRodado) {
            r[pvTotalKm] = Moeda4(k.TotalKmPassagem);
            r[pvTotalTarifa] = Moeda4(k.TotalTarifaPassagem);
            r[pvKmVendidoKmRodado] = km > 0 ? Razao(vendido, km) : Variant();
            // Revenue per sold kilometre, the one measure here that divides by what was sold. Both
            // figures must be above 0: 1890 earned on 6300 kilometres gives 0.3.
            r[pvCoeficiente] = receita > 0 && vendido > 0 ? Variant(Moeda4(receita / vendido)) : Variant();
        }
    }

    // The callbacks of PercorrerHorarios receive index ranges into this vector, so the trips of a
    // schedule, and the schedules of a line, must lie next to each other. The date as last key
    // makes the first trip of each range the earliest one.
    OrdenarPorHorario(viagens, ChavePas, {pvData});

    // The schedule rows, the line totals and the grand total.
    std::vector<std::vector<Variant>> linhas;
    // Writes the sums into a row and derives the rates from them. Schedule rows, line totals and
    // the grand total all pass through here, so a rate is the quotient of the level's own sums and
    // not an average of the rows above it. Two schedules earning 100 with 1 ticket and 100 with 4
    // have an average ticket of 200 / 5 = 40, not 62.5.
    const auto escrever = [&](std::vector<Variant>& h, const TSomas& s, bool comKmVendido) {
        h[phQtdPassagem] = qRound64(s.QtdPassagem);
        h[phQtdViagem] = qRound64(s.QtdViagem);
        h[phQtdPoltrona] = qRound64(s.QtdPoltrona);
        h[phReceita] = s.Receita;
        h[phIntermediacao] = s.Intermediacao;
        h[phKmPercurso] = s.KmPercurso;
        h[phReceitaEncomendas] = s.ReceitaEncomendas;
        h[phPoltronasLivres] = qRound64(s.PoltronasLivres);
        // CustoKm was added up over the trips, so dividing by their number gives back a cost per
        // kilometre, as the mean of the trips.
        h[phCustoKm] = Razao(s.CustoKm, s.QtdViagem);
        h[phTicketMedio] = s.Receita > 0 ? Razao(s.Receita, s.QtdPassagem) : Variant();
        h[phKmMedio] = s.KmPercurso > 0 ? Razao(s.KmPercurso, s.QtdPassagem) : Variant();
        h[phReceitaPorViagem] = Razao(s.Receita, s.QtdViagem);
        h[phReceitaPorKm] = s.KmPercurso > 0 ? Razao(s.Receita, s.KmPercurso) : Variant();
        // These two hold 0 when the measure is not asked for, unlike the others, which stay empty.
        // The last block replaces them with the real quotient or with an empty value.
        h[phKmVendidoKmRodado] = 0.0;
        h[phCoeficiente] = 0.0;
        if (P.CalcularAproveitamento) {
            h[phReceitaMaxima] = s.ReceitaMaxima;
            h[phAproveitamento] = s.ReceitaMaxima > 0 ? Razao(s.Receita, s.ReceitaMaxima, 100, 2) : Variant();
        }
        if (!comKmVendido)
            return;
        // The index multiplies the average distance of a trip by all seats, while KmMaximo on a
        // total is the sum of its schedules' maxima. One trip of 100 km with 40 seats and one of
        // 300 km with 20 seats give 4000 + 6000 = 10000 for KmMaximo, but 200 * 60 = 12000 here,
        // so the two percentages can differ on totals.
        const double mediaKm = s.QtdViagem > 0 ? s.KmPercurso / s.QtdViagem : 0;
        if (P.CalcularKmVendidaKmMaximoOferta) {
            h[phKmPassagemVendida] = s.KmVendido;
            h[phKmMaximo] = s.KmMaximo;
            h[phAproveitamentoKm] = Razao(s.KmVendido, s.KmMaximo, 100);
        }
        if (P.CalcularIAPHorario)
            h[phIAP] = Razao(s.KmVendido, mediaKm * s.QtdPoltrona, 100, 2);
        if (P.CalcularKmVendidoRodado) {
            h[phKmVendidoKmRodado] = s.KmPercurso > 0 ? Razao(s.KmVendido, s.KmPercurso) : Variant();
            h[phCoeficiente] = s.Receita > 0 && s.KmVendido > 0 ? Variant(Moeda4(s.Receita / s.KmVendido)) : Variant();
            h[phTotalKm] = s.TotalKm;
            h[phTotalTarifa] = s.TotalTarifa;
        }
    };
    // Asks for the three times over the whole period with one call on the connection for each, so
    // every row that uses it costs three calls. The grand total does not go through here, and its
    // three columns stay empty.
    const auto antecedencia = [&](std::vector<Variant>& h, const QString& linha, const QString& sentido,
                                  TDateTime hora) {
        if (!P.CalcularTempoAntecedencia)
            return;
        h[phAntMin] = ConsultarTempoAntecedencia(Conexao, QStringLiteral("Mínima"), linha, sentido, hora, P.DataInicial,
                                                 P.DataFinal);
        h[phAntMed] = ConsultarTempoAntecedencia(Conexao, QStringLiteral("Média"), linha, sentido, hora, P.DataInicial,
                                                 P.DataFinal);
        h[phAntMax] = ConsultarTempoAntecedencia(Conexao, QStringLiteral("Máxima"), linha, sentido, hora, P.DataInicial,
                                                 P.DataFinal);
    };
    // Builds a total row. Quebra tells the kinds of row apart: 0 for a schedule, 1 for a line
    // total and 2 for the grand total.
    const auto linhaTotal = [&](int quebra, const char* texto, const TSomas& s) {
        std::vector<Variant> h(phCampos);
        h[phQuebra] = quebra;
        // Period, month name, line, direction and type empty; month, schedule and time 0.
        h[phMes] = 0;
        h[phHorario] = 0;
        h[phDescricao] = QString::fromUtf8(texto);
        h[phHora] = TDateTime();
        escrever(h, s, kmVendido);
        return h;
    };

    // daLinha collects the schedules since the last line total, and geral collects the finished
    // lines.
    TSomas geral, daLinha;
    // The trips are gone through a second time, so the progress count starts again from 1.
    n = 0;
    // The first callback runs for a schedule and the second when a line ends, each with the first
    // index and the one past the last. The rows are appended as the calls come, which puts a
    // line's total directly below its schedules. The result is the number of lines.
    const int qtdLinhas = PercorrerHorarios(
        viagens, ChavePas,
        [&](std::size_t de, std::size_t ate) {
            // All trips of the range agree in month, line, direction and time, the parts of the
            // key. Schedule id, description and type are not in the key, so the row shows those of
            // the earliest trip.
            const std::vector<Variant>& primeira = viagens[de];
            // Collects what can be added up from the trip rows. KmVendido and KmMaximo are not
            // taken from them but set further down for the schedule as a whole.
            TSomas s;
            for (std::size_t i = de; i < ate; ++i) {
                avisar(QStringLiteral("Aguarde enquanto o sistema busca os dados...\nProcessando registros: %1/%2")
                           .arg(++n)
                           .arg(total));
                const std::vector<Variant>& v = viagens[i];
                s.QtdPassagem += Num(v[pvQtdPassagem]);
                s.QtdViagem += 1;
                s.QtdPoltrona += Num(v[pvQtdPoltrona]);
                s.Receita += Num(v[pvReceita]);
                s.Intermediacao += Num(v[pvIntermediacao]);
                s.KmPercurso += Num(v[pvKmPercurso]);
                s.ReceitaEncomendas += Num(v[pvReceitaEncomendas]);
                s.PoltronasLivres += Num(v[pvPoltronasLivres]);
                s.CustoKm += Num(v[pvCustoKm]);
                s.ReceitaMaxima += Num(v[pvReceitaMaxima]);
                s.TotalKm += Num(v[pvTotalKm]);
                s.TotalTarifa += Num(v[pvTotalTarifa]);
            }
            std::vector<Variant> h(phCampos);
            h[phQuebra] = 0;
            h[phPeriodo] = QString();
            h[phMes] = primeira[pvMes];
            h[phMesNome] = primeira[pvMesNome];
            h[phLinha] = primeira[pvLinha];
            h[phHorario] = primeira[pvHorario];
            h[phSentido] = primeira[pvSentido];
            // Cut again to the 63 characters of the schedule field, as the trip's text may have up
            // to 65. A missing description stays empty.
            h[phDescricao] = primeira[pvDescricao].isNullOrUnassigned()
                                 ? Variant()
                                 : Variant(primeira[pvDescricao].toString().left(63));
            h[phHora] = primeira[pvHora];
            h[phTipo] = primeira[pvTipo];
            if (kmVendido) {
                // Inside this block de and ate are dates and hide the index range of the same
                // names.
                TDateTime de = P.DataInicial.datePart(), ate = P.DataFinal.datePart();
                // A row of one month must count the kilometres of that month alone, while the
                // departures under its key cover the whole period.
                if (P.AgruparPorMesLinha)
                    AjustarPeriodoMes(primeira[pvMes].toInt(), de, ate);
                s.KmVendido =
                    kmVendidoHorario(ChaveHorario(primeira[pvLinha].toString(), primeira[pvSentido].toString(),
                                                  primeira[pvHora].toDateTime()),
                                     de, ate);
                // Average distance times the seats of all trips: 10 trips with 3000 km and 420
                // seats give 300 * 420 = 126000.
                s.KmMaximo = s.QtdViagem > 0 ? s.KmPercurso / s.QtdViagem * s.QtdPoltrona : 0;
            }
            escrever(h, s, kmVendido);
            antecedencia(h, primeira[pvLinha].toString(), primeira[pvSentido].toString(),
                         primeira[pvHora].toDateTime());
            linhas.push_back(std::move(h));
            // Has to come after KmVendido and KmMaximo are set, or both would be missing from the
            // line total and the grand total.
            daLinha.Somar(s);
        },
        [&](std::size_t de, std::size_t) {
            const std::vector<Variant>& primeiraLinha = viagens[de];
            // daLinha is complete at this point, because the schedules of the line have been
            // handled before its end is reported.
            std::vector<Variant> t = linhaTotal(1, "Total da linha", daLinha);
            antecedencia(t, primeiraLinha[pvLinha].toString(), primeiraLinha[pvSentido].toString(), TDateTime());
            linhas.push_back(std::move(t));
            geral.Somar(daLinha);
            // Without the reset the next line would carry the sums of the lines before it, and the
            // grand total would count them again.
            daLinha = TSomas();
        });
    // With a single line the grand total would repeat the line total. Grouped by month, the month
    // is part of the line's key, so one line over two months counts as two and gets its grand
    // total.
    if (qtdLinhas > 1)
        linhas.push_back(linhaTotal(2, "Total geral", geral));

    // The rows are moved into the list and viagens must not be read after this. As the list is
    // created anew, its formats, index and column visibility have to be set again, in that order.
    Viagem.Criar(Memoria(CamposViagemPas), std::move(viagens));
    Formatar(Viagem, CamposViagemPas);
    Viagem.setIndexFieldNames(QString::fromLatin1(OrdemViagem));
    // Given no index, so that the totals keep the places in which they were appended.
    Horario.Criar(Memoria(CamposHorarioPas), std::move(linhas));
    Formatar(Horario, CamposHorarioPas);
    ExibirColunasDemoPasHorario(P, Horario, Viagem);
    // The filter below follows the current schedule row, so the list is placed on its first row
    // beforehand.
    Horario.First();
    FiltrarViagensPasHorario(Horario, Viagem);

    // QTime holds less than one day, so the time taken is capped at 86399999 ms, shown as
    // 23:59:59:999. A run of 83500 ms appears as 00:01:23:500.
    const QTime gasto = QTime::fromMSecsSinceStartOfDay(int(std::min<qint64>(relogio.elapsed(), 86399999)));
    return QStringLiteral("Período consultado: ") + DataBr(P.DataInicial) + QStringLiteral(" à ") + DataBr(P.DataFinal)
           + QStringLiteral("\nTempo gasto: ") + gasto.toString(QStringLiteral("hh:mm:ss:zzz"));
}

// Needs a current row in Horario and the four key fields under the same names in both lists. Month
// values run from 0 to 12, so a filter on -1 leaves the trip list empty.
void FiltrarViagensPasHorario(TKyClientDataSet& Horario, TKyClientDataSet& Viagem)
{
    // No trip has month -1.
    FiltrarViagensHorario(Horario, Viagem,
                          {"Viagem_DataSaida_Mes", "Linha_Codigo", "Horario_Sentido", "Viagem_HoraSaida"}, Variant(-1),
                          true);
}

// Grades the use of revenue: below 50 gives -1, from 50 to just under 70 gives 0, and 70 or more
// gives 1. So 49.99 is -1 and 70 is already 1. An empty value is neutral, not low.
int CorAproveitamento(const Variant& Aproveitamento)
{
    if (Aproveitamento.isNullOrUnassigned())
        return 0;
    const double v = Aproveitamento.toDouble();
    return v < 50 ? -1 : (v >= 70 ? 1 : 0);
}

// Each enabled state includes the condition for being visible, so a hidden button is not left
// enabled. Both buttons also need a current trip, as they act on the one selected.
TEstadoBotoesPasHorario EstadoBotoesPasHorario(const TEntradaBotoesPasHorario& E)
{
    TEstadoBotoesPasHorario r;
    r.PassagensVisivel = E.PassagensVisivel && E.PassagensRegistrado;
    r.PassagensHabilitado = r.PassagensVisivel && E.PassagensPermitido && E.ViagemAtual;
    r.DetalhesVisivel = E.CadViagemVisivel;
    r.DetalhesHabilitado = E.CadViagemVisivel && E.CadViagemPermitido && E.ViagemAtual;
    return r;
}

namespace {

// The names of the ticket types of the summary by type.
const std::vector<TNomeTipoPassagem> NomesTipoPassagem = {
    {{"01", "07"}, "Normal"},
    {{"02"}, "Requisitada"},
    {{"03"}, "ALP"},
    {{"06"}, "Passe"},
    {{"09"}, "Conexão"},
    {{"10"}, "Parcial parcial", "Jovem gratuito"},
    {{"11"}, "Idoso parcial", "Idoso gratuita"},
    {{"12"}, "Televenda"},
    {{"13"}, "Excesso de bagagem"},
    {{"15"}, "Internet"},
    {{"16", "26"}, "Passe militar"},
    {{"17"}, "Cortesia"},
    {{"18"}, "Estudante parcial"},
    {{"19"}, "Turismo"},
    {{"20"}, "Ação 55 Anos"},
    {{"21"}, "Ação KIDS"},
    {{"22"}, "Passe deficiente 50%"},
    {{"23"}, "Criança 10 anos"},
    {{"24"}, "Multa de devolução"},
    {{"25"}, "Multa de remarcação"},
    {{"27"}, "Seguro viagem"},
};

} // namespace

// Summarises by ticket type the tickets of one departure time over a range of dates and returns
// the query already open. A ticket without a matching vehicle type or fare period is kept by the
// left joins. A group whose highest fare comes back null adds 0 to ReceitaMaxima, and a sum of 0
// leaves Aproveitamento null instead of dividing by it. For 10 tickets with a highest fare of 100
// and a revenue of 850 it is 85.
std::unique_ptr<TKyZReadOnlyQuery> AbrirPassagensPorTipo(SqlConnection& Conexao, const QString& Linha_Codigo,
                                                         const QString& Sentido, TDateTime HoraSaida,
                                                         TDateTime DataInicial, TDateTime DataFinal)
{
    // The tickets read once, grouped by type, stretch, vehicle type and fare period: the fare is
    // asked once a group, on the first day of the period (ViewTarifaPeriodo), which gives the fare
    // of each of its dates, through a subquery over one row whose only outer values are those of
    // the group, so the server keeps its result for them. A group's sums add up its tickets' exact
    // amounts, so the totals and the revenue use are those of the tickets one by one. The derived
    // tables are kept whole: with the fare's table merged into the outer select, the prepared
    // statement run a second time no longer found the group's columns ("Unknown column").
    const QString sql =
        QStringLiteral(
            R"(SET STATEMENT optimizer_switch='derived_merge=off' FOR SELECT G.TipoPassagem, CAST(SUM(G.Quantidade) AS SIGNED) AS Quantidade,
       SUM(G.Tarifa) AS Tarifa, SUM(G.Intermediacao) AS Intermediacao, SUM(G.Seguro) AS Seguro,
       SUM(G.TaxaEmb) AS TaxaEmb, SUM(G.Adicional) AS Adicional, SUM(G.Desconto) AS Desconto,
       SUM(G.Tarifa + G.Intermediacao + G.Seguro + G.TaxaEmb + G.Adicional - G.Desconto) AS Receita,
       SUM(G.Quantidade * IFNULL(G.TarifaMaxima, 0)) AS ReceitaMaxima,
       SUM(G.Tarifa + G.Intermediacao + G.Seguro + G.TaxaEmb + G.Adicional - G.Desconto)
         / NULLIF(SUM(G.Quantidade * IFNULL(G.TarifaMaxima, 0)), 0) * 100 AS Aproveitamento
  FROM (SELECT P.*,
               (SELECT Func_ConsTarifa(:Linha, P.CodEmb, P.Desemb, P.CodEmb, P.Desemb, P.TipoVeiculo_Id, P.Periodo,
                                       TRUE, TRUE, TRUE, FALSE, TRUE, FALSE)
                  FROM (SELECT 1) AS Um) AS TarifaMaxima
          FROM (SELECT )")
        + SqlNomeTipoPassagem(NomesTipoPassagem, QStringLiteral("T.Cortesia"), QStringLiteral("T.TipoBilh"),
                              QStringLiteral("T.Tarifa"))
        + QStringLiteral(R"( AS TipoPassagem,
                       T.CodEmb, T.Desemb, TipoVeiculo.Id AS TipoVeiculo_Id, Periodo.Inicio AS Periodo,
                       COUNT(*) AS Quantidade, SUM(T.Tarifa) AS Tarifa, SUM(T.Intermediacao) AS Intermediacao,
                       SUM(T.Seguro) AS Seguro, SUM(T.TaxaEmb) AS TaxaEmb, SUM(T.Adicional) AS Adicional,
                       SUM(T.Desconto) AS Desconto
                  FROM (SELECT Passagem.TipoBilh, Passagem.CodEmb, Passagem.Desemb, Passagem.Categ, Passagem.Viagem,
                               IFNULL(Passagem.Tarifa, 0) AS Tarifa,
                               IFNULL(Complemento.IntermediacaoValor, 0) AS Intermediacao,
                               IFNULL(Passagem.Seguro, 0) AS Seguro, IFNULL(Passagem.TaxaEmb, 0) AS TaxaEmb,
                               IFNULL(Passagem.Pedagio, 0) + IFNULL(Passagem.Balsa, 0) AS Adicional,
                               IFNULL((SELECT SUM(DescontoItem.ValorDesconto) FROM RoDaz.DescontoItem
                                        WHERE DescontoItem.Empresa = Passagem.Codigo
                                          AND DescontoItem.Modelo = TRIM(Passagem.Modelo)
                                          AND DescontoItem.Serie = TRIM(Passagem.Serie)
                                          AND DescontoItem.Bilhete = Passagem.Bilhete), 0) AS Desconto,
                               EXISTS(SELECT 1 FROM ModeloImpresso
                                        JOIN ProdutoImpresso ON ProdutoImpresso.ModeloImpresso_Id = ModeloImpresso.Id
                                        JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
                                        JOIN Produto ON Produto.Id = ProdutoImpresso.Produto_Id
                                        JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
                                       WHERE ModeloImpresso.Codigo = TRIM(Passagem.Modelo)
                                         AND SerieImpresso.Codigo = TRIM(Passagem.Serie)
                                         AND PessoaEmpresa.Codigo = Passagem.Codigo
                                         AND ProdutoImpresso.SubTipo = 'Cortesia') AS Cortesia
                          FROM RoDaz.MVDQA50 AS Passagem
                          LEFT JOIN RoDaz.MVDQA50Complemento AS Complemento ON Complemento.MVDQA50_Id = Passagem.Id
                         WHERE Passagem.CodLin = :Linha AND Passagem.Sentido = :Sentido
                           AND Passagem.Saida BETWEEN :DataInicial AND :DataFinal AND Passagem.HorInic = :Hora
                           AND Passagem.SitBilh = 'N' AND Passagem.TipoBilh NOT IN ('04', '08', '13', '24', '25', '27')
                           AND )")
        + QString::fromLatin1(SqlPassagemContada) + QStringLiteral(R"() AS T
                  LEFT JOIN TipoVeiculo ON TipoVeiculo.CategoriaZVD = T.Categ
                  LEFT JOIN (SELECT DISTINCT ViewTarifaPeriodo.Inicio, ViewTarifaPeriodo.Fim FROM ViewTarifaPeriodo
                              WHERE ViewTarifaPeriodo.Linha_Codigo = :Linha) AS Periodo
                       ON Periodo.Inicio <= T.Viagem AND (Periodo.Fim IS NULL OR T.Viagem < Periodo.Fim)
                 GROUP BY TipoPassagem, T.CodEmb, T.Desemb, TipoVeiculo.Id, Periodo.Inicio) AS P) AS G
 GROUP BY G.TipoPassagem
 ORDER BY G.TipoPassagem)");
    // The direction arrives as a word and is bound as the code the ticket table uses. The time is
    // bound without its date part, since the dates are limited by the range.
    auto q = KyOpenQuery(Conexao, sql,
                         {{"Linha", Linha_Codigo},
                          {"Sentido", passagemLegado::SentidoCodigo(Sentido)},
                          {"DataInicial", DataInicial.toQDate().toString(Qt::ISODate)},
                          {"DataFinal", DataFinal.toQDate().toString(Qt::ISODate)},
                          {"Hora", HoraSaida.timePart().toQTime().toString(QStringLiteral("hh:mm:ss"))}});
    // The names must equal the column aliases of the statement. A null format stands for a column
    // without one and is passed on as an empty string, because building a text from it would lose
    // the distinction.
    for (const auto& [campo, rotulo, largura, formato] :
         std::initializer_list<std::tuple<const char*, const char*, int, const char*>>{
             {"TipoPassagem", "Tipo", 10, nullptr},
             {"Quantidade", "Quantidade", 10, FQtd},
             {"Tarifa", "Tarifa", 12, FDinheiro},
             {"Intermediacao", "Intermediação", 12, FDinheiro},
             {"Seguro", "Seguro", 10, FDinheiro},
             {"TaxaEmb", "Taxa emb.", 10, FDinheiro},
             {"Adicional", "Adicionais", 10, FDinheiro},
             {"Desconto", "Desconto", 10, FDinheiro},
             {"Receita", "Receita", 12, FDinheiro},
             {"ReceitaMaxima", "Receita máx.", 12, FDinheiro},
             {"Aproveitamento", "Aprov.", 7, FPerc}})
        SetFieldDisplay(*q, QString::fromLatin1(campo), QString::fromUtf8(rotulo), largura,
                        formato ? QString::fromLatin1(formato) : QString());
    // Ownership passes to the caller, and the rows are there for as long as the caller keeps the
    // object.
    return q;
}
