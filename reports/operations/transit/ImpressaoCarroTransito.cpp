/*
 * Provides a line-by-line page writer over a TextJob and uses it to print the trip-time report.
 * TPaginaTransito keeps the current line and page: Abrir opens the job and prints the first
 * header, ImprimirLinha breaks the page when needed and calls the header callback again, and
 * Fechar ends the job. ImprimirCarroTransitoGeral walks the loaded rows and, on request, queries
 * the typed stops of each late trip through ImprimirParadas. Abrir has to come before any other
 * print call, because the counters and the job settings are set there.
 */
#include "ImpressaoCarroTransito.h"

#include "KyDateTime.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "TemposViagem.h"
#include "TextPrint.h"

namespace {

// The two normal styles leave hasPitch unset, so they print in the job's default of 10 characters
// per inch that Abrir sets.
TextJobStyle Estilo(TEstiloTransito e)
{
    TextJobStyle s;
    s.bold = e == TEstiloTransito::NegritoNormal || e == TEstiloTransito::NegritoComp20;
    if (e == TEstiloTransito::Comp17 || e == TEstiloTransito::Comp20 || e == TEstiloTransito::NegritoComp20) {
        s.hasPitch = true;
        s.cpi = e == TEstiloTransito::Comp17 ? 17 : 20;
    }
    return s;
}

// A missing moment becomes an empty text, which the callers pad to the column's width so that the
// columns after it keep their place.
QString Momento(const Variant& v)
{
    return v.isNullOrUnassigned() ? QString()
                                  : v.toDateTime().toQDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

// Adds one blank between parts, so each column takes its padded width plus one.
QString Juntar(std::initializer_list<QString> Partes)
{
    QStringList l(Partes);
    return l.join(QLatin1Char(' '));
}

} // namespace

// Prints nothing yet. The job is held by reference and must outlive this object.
TPaginaTransito::TPaginaTransito(TextJob& Job, std::function<void(TPaginaTransito&)> Cabecalho)
    : FJob(Job), FCabecalho(std::move(Cabecalho))
{
}

// The header call comes last because it prints into the open job and reads the line and page set
// just before. The sizes fit together: 66 lines at 6 per inch are 11 inches, and 80 columns at 10
// per inch are 8 inches, which hold 160 characters at 20 per inch.
void TPaginaTransito::Abrir(const QString& Titulo)
{
    TextJobSettings s;
    s.lines = 66;
    s.linesPerInch = 6;
    s.formColumns = 80;
    // Texts start at column 1 whatever their pitch; a grid of the 20-per-inch width keeps a
    // compressed line whole in the text file.
    s.columns = 160;
    s.defaultCpi = 10;
    s.title = Titulo;
    FJob.open(s);
    FPagina = 1;
    FLinha = 1;
    FCabecalho(*this);
}

void TPaginaTransito::VerificarQuebraPagina()
{
    if (FLinha > FJob.settings().lines - 4) {
        FJob.newPage();
        ++FPagina;
        FLinha = 1;
        FCabecalho(*this);
    }
}

// FLinha is the next free line, so the check comes before the print. The underscore in the
// parameter's name keeps it from hiding the function Estilo called below.
void TPaginaTransito::ImprimirLinha(const QString& Texto, TEstiloTransito Estilo_)
{
    VerificarQuebraPagina();
    FJob.print(FLinha, 1, Texto, Estilo(Estilo_));
    ++FLinha;
}

void TPaginaTransito::ImprimirSeparador(QChar Caractere)
{
    if (!Caractere.isNull())
        FJob.print(FLinha, 1, QString(80, Caractere), Estilo(TEstiloTransito::Normal));
    ++FLinha;
}

// Belongs to the successful path; a print that fails after Abrir has to abort the job instead.
void TPaginaTransito::Fechar()
{
    FJob.finish();
}

namespace {

// The typed stops of the trips of one line, direction, departure date and time.
void ImprimirParadas(TPaginaTransito& P, SqlConnection& Conexao, const TViagemTempo& v)
{
    namespace tv = temposViagem;
    // The trip is found by line, direction, date and time, not by its id, so trips sharing all
    // four are listed together. SUBSTRING_INDEX keeps the part of the vehicle text before the
    // first ' - ': "1234 - ABC" becomes "1234", and a text without that mark stays whole.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
SELECT CONCAT(Seccionamento.Codigo, ' ', Seccionamento.Nome) AS Seccionamento,
       %1 AS DataHoraChegada, %2 AS DataHoraSaida, %3 AS TempoParada,
       SUBSTRING_INDEX(CAST(Func_ViagemVeiculo_Descricao(1, Viagem.Id, ViagemItem.TempoTotal) AS CHAR), ' - ', 1)
           AS VeiculoChegada,
       SUBSTRING_INDEX(CAST(Func_ViagemVeiculo_Descricao(0, Viagem.Id, ViagemItem.TempoTotal) AS CHAR), ' - ', 1)
           AS VeiculoSaida,
       CarroTransito.Obs, CarroTransito.MotivoAtraso
  FROM CarroTransito
  JOIN ViagemItem ON ViagemItem.Id = CarroTransito.ViagemItem_Id
  JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id
  JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
  JOIN Viagem ON Viagem.Id = ViagemItem.Viagem_Id
  JOIN Horario ON Horario.Id = Viagem.Horario_Id
  JOIN Linha ON Linha.Id = Horario.Linha_Id
 WHERE Linha.Codigo = :Linha_Codigo AND Horario.Sentido = :Horario_Sentido
   AND Viagem.DataSaida = :Viagem_DataSaida AND Viagem.HoraSaida = :Viagem_HoraSaida
 ORDER BY TIMESTAMP(Viagem.DataSaida, Viagem.HoraSaida), DataHoraSaida)")
                             .arg(tv::ChegadaDigitada(), tv::SaidaDigitada(), tv::ParadaDigitada()),
                         {{"Linha_Codigo", v.Linha_Codigo},
                          {"Horario_Sentido", v.Horario_Sentido},
                          {"Viagem_DataSaida", Variant(v.Viagem_DataSaida.datePart()), ftDate},
                          {"Viagem_HoraSaida", Variant(v.Viagem_HoraSaida.timePart()), ftTime}});
    // Without typed stops there is no caption either, just the closing rule below.
    if (!q->IsEmpty()) {
        P.ImprimirSeparador(QLatin1Char('-'));
        // Caption and row widths differ but the columns start alike: 17 + 1 and 7 + 1 here match
        // 16 + 2 and 6 + 2 in the rows. The departure vehicle stands before the arrival vehicle in
        // both, so the two must be changed together.
        P.ImprimirLinha(
            QStringLiteral("  ") + QLatin1Char(' ') + PadRight(QStringLiteral("Chegada"), 17) + QLatin1Char(' ')
                + PadRight(QStringLiteral("Parada"), 7) + QLatin1Char(' ') + PadRight(QStringLiteral("Saída"), 17)
                + QLatin1Char(' ') + PadRight(QStringLiteral("Seccionamento"), 29) + QStringLiteral("   ")
                + PadRight(QStringLiteral("Motivo do atraso"), 60) + QStringLiteral("   ")
                + PadRight(QStringLiteral("Veíc./S"), 10) + QLatin1Char(' ') + PadRight(QStringLiteral("Veíc./C"), 10),
            TEstiloTransito::NegritoComp20);
        for (q->First(); !q->Eof(); q->Next()) {
            const auto s = [&](const char* f) { return q->FieldByName(QLatin1String(f)).AsString(); };
            // Null minutes print as blank, which keeps them apart from a stop of zero minutes.
            const Field& parada = q->FieldByName(QStringLiteral("TempoParada"));
            P.ImprimirLinha(
                QStringLiteral("  ") + QLatin1Char(' ')
                    + PadRight(Momento(q->FieldByName("DataHoraChegada").Value()), 16) + QStringLiteral("  ")
                    + PadLeft(parada.IsNull() ? QString() : MinutesToText(parada.AsInteger()), 6) + QStringLiteral("  ")
                    + PadRight(Momento(q->FieldByName("DataHoraSaida").Value()), 16) + QStringLiteral("  ")
                    + PadRight(s("Seccionamento"), 29) + QStringLiteral("   ")
                    + PadRight(s("MotivoAtraso").trimmed(), 60) + QStringLiteral("   ")
                    + PadRight(s("VeiculoSaida"), 10) + QLatin1Char(' ') + PadRight(s("VeiculoChegada"), 10),
                TEstiloTransito::Comp20);
        }
    }
    P.ImprimirSeparador(QLatin1Char('='));
}

} // namespace

// Trip rows, subtotals and the general total arrive mixed and in print order; Tipo alone decides
// how each is set off. Conexao is used just for the stops, so the plain list runs no query.
void ImprimirCarroTransitoGeral(TextJob& Job, const std::vector<TViagemTempo>& Linhas, const TCabecalhoTransito& C,
                                bool ComDigitacoes, SqlConnection& Conexao)
{
    TPaginaTransito p(Job, [&C](TPaginaTransito& P) {
        P.ImprimirSeparador(QLatin1Char('='));
        P.ImprimirLinha(PadRight(QStringLiteral("CARRO EM TRÂNSITO POR TEMPO DE VIAGEM"), 40),
                        TEstiloTransito::NegritoNormal);
        P.ImprimirLinha(PadRight(QStringLiteral("Demonstrativo de carro em trânsito por tempo de viagem"), 55)
                            + PadLeft(QStringLiteral("Página: ") + IntToStrZero(P.Pagina(), 5), 105),
                        TEstiloTransito::NegritoComp20);
        P.ImprimirLinha(PadRight(C.Empresa, 40) + PadLeft(C.Agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")), 120),
                        TEstiloTransito::Comp20);
        P.ImprimirSeparador(QLatin1Char('='));
        P.ImprimirSeparador();
        P.ImprimirLinha(QStringLiteral("Período: ") + C.DataInicial + QStringLiteral(" até ") + C.DataFinal,
                        TEstiloTransito::Comp17);
        if (!C.Atraso.isEmpty())
            P.ImprimirLinha(PadRight(QStringLiteral("Atraso.: ") + C.Atraso + QStringLiteral(" Horas"), 20),
                            TEstiloTransito::Comp17);
        P.ImprimirSeparador(QLatin1Char('='));
        P.ImprimirLinha(
            Juntar({PadRight(QStringLiteral("Linha"), 7), PadRight(QStringLiteral("Saída"), 17),
                    PadRight(QStringLiteral("Descrição"), 42), PadRight(QStringLiteral("Previsão saída"), 17),
                    PadRight(QStringLiteral("Previsão chegada"), 17), PadRight(QStringLiteral("Saída real"), 17),
                    PadRight(QStringLiteral("Chegada real"), 17), PadRight(QStringLiteral("Atraso"), 11),
                    PadRight(QStringLiteral("Minutos"), 10)}),
            TEstiloTransito::NegritoComp20);
        P.ImprimirSeparador(QLatin1Char('='));
    });
    p.Abrir(QStringLiteral("CARRO EM TRÂNSITO POR TEMPO DE VIAGEM"));
    // A failing stop query leaves no half job behind.
    try {
        for (const TViagemTempo& v : Linhas) {
            const bool viagem = v.Tipo == TViagemTempo::Viagem;
            // A total row has no departure of its own, so that column is blanked. The last two
            // widths right-align the numbers under their captions: 6 is the length of "Atraso",
            // and 6 + 1 + 12 = 19 is where "Minutos" ends.
            const QString linha =
                Juntar({PadRight(v.Linha_Codigo, 7), PadRight(viagem ? Momento(Variant(v.Saida())) : QString(), 17),
                        PadRight(v.Viagem_Descricao, 42), PadRight(Momento(v.Viagem_PrevisaoSaida), 17),
                        PadRight(Momento(v.Viagem_PrevisaoChegada), 17), PadRight(v.Viagem_DataHoraSaida, 17),
                        PadRight(v.Viagem_DataHoraChegada, 17), PadLeft(MinutesToText(v.AtrasoMinutos), 6),
                        PadLeft(QString::number(v.AtrasoMinutos), 12)});
            // The plain list needs a rule above the subtotal. With stops printed, ImprimirParadas
            // has already closed a late trip's block with one.
            if (v.Tipo == TViagemTempo::Total) {
                if (!ComDigitacoes)
                    p.ImprimirSeparador(QLatin1Char('-'));
                p.ImprimirLinha(linha, TEstiloTransito::NegritoComp20);
                p.ImprimirSeparador(QLatin1Char('='));
            } else if (v.Tipo == TViagemTempo::Geral) {
                p.ImprimirLinha(linha, TEstiloTransito::NegritoComp20);
            } else {
                p.ImprimirLinha(linha, TEstiloTransito::Comp20);
                // Any positive delay counts here, whatever limit the header shows: a trip 5
                // minutes late gets its stops even under a limit of 03:00. Each such trip costs
                // one query.
                if (ComDigitacoes && v.AtrasoMinutos > 0)
                    ImprimirParadas(p, Conexao, v);
            }
        }
    } catch (...) {
        // The exception is passed on after the abort so that the caller does not go on to show the
        // job.
        Job.abort();
        throw;
    }
    p.ImprimirSeparador(QLatin1Char('='));
    p.Fechar();
}
