/*
 * Lays the rows of an open dataset out as a fixed-width printed statement, page by page, on a
 * TextJob. One line counter, shared by the lambdas, drives the layout: the heading restarts it at
 * 1 and each print moves it on. Nothing is sorted or added up here; a row's Quebra value alone
 * decides whether it prints as a schedule, a line total or the grand total. The column widths are
 * written separately in the heading, the row prefix and the figures, so the three must change
 * together.
 */
#include "ImpressaoDemoPasHorario.h"

#include "DataSet.h"
#include "TextPrint.h"

#include <QStringList>

namespace {

const TextJobStyle SNormalNegrito{.bold = true};
const TextJobStyle SCondensado17{.hasPitch = true, .cpi = 17};
const TextJobStyle SCondensado20{.hasPitch = true, .cpi = 20};
const TextJobStyle SCondensado20Negrito{.bold = true, .hasPitch = true, .cpi = 20};
// A text placed after this line starts a new page.
constexpr int KUltimaLinhaPas = 62;

// Pads on the right, so the text stands at the left of its n characters. A longer text keeps its
// first n, which holds the columns after it in place.
QString Direita(const QString& t, int n)
{
    return t.left(n).leftJustified(n, QLatin1Char(' '));
}

// Pads on the left, as figures need: "12" in 5 characters becomes three spaces and "12". The cut
// still keeps the first n characters, not the last.
QString Esquerda(const QString& t, int n)
{
    return t.left(n).rightJustified(n, QLatin1Char(' '));
}

} // namespace

void MontarImpressaoDemoPasHorario(TextJob& Job, DataSet& Horario, const TCabecalhoDemoPasHorario& C)
{
    // Returns before the job is touched, so a job is opened only when there is at least one row to
    // print.
    if (!Horario.Active() || Horario.IsEmpty())
        return;
    TextJobSettings ajustes;
    ajustes.title = QStringLiteral("DEMONSTRATIVO DE PASSAGENS");
    Job.setClock(C.Agora);
    Job.open(ajustes);
    const QString igual(80, QLatin1Char('='));
    const QString traco(80, QLatin1Char('-'));
    int linha = 1;
    const auto cabecalho = [&] {
        linha = 1;
        Job.print(linha++, 1, igual);
        Job.print(linha++, 1, Direita(QStringLiteral("DEMONSTRATIVO DE PASSAGENS"), 30), SNormalNegrito);
        // 40 and 120 characters fill a width of 160 in the narrow pitch. The page number is read
        // as the heading prints: page 3 shows "00003".
        Job.print(linha++, 1,
                  Direita(QStringLiteral("Demonstrativo de passagens por horário"), 40)
                      + Esquerda(QStringLiteral("Página: ")
                                     + QStringLiteral("%1").arg(Job.pageNumber(), 5, 10, QLatin1Char('0')),
                                 120),
                  SCondensado20Negrito);
        Job.print(linha++, 1,
                  Direita(C.NomeEmpresaSistema, 40)
                      + Esquerda(C.Agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")), 120),
                  SCondensado20);
        Job.print(linha++, 1, igual);
        ++linha;
        Job.print(linha++, 1,
                  QStringLiteral("Período: ") + C.DataInicial.toQDate().toString(QStringLiteral("dd/MM/yyyy"))
                      + QStringLiteral(" até ") + C.DataFinal.toQDate().toString(QStringLiteral("dd/MM/yyyy")),
                  SCondensado17);
        if (!C.Linha_Codigo.isEmpty())
            Job.print(
                linha++, 1,
                Direita(QStringLiteral("Linha..: ") + C.Linha_Codigo + QStringLiteral(" - ") + C.Linha_Descricao, 103),
                SCondensado17);
        Job.print(linha++, 1, igual);
        QStringList titulos;
        // The widths add up to 135 and the 12 gaps of two spaces to 24, so a row is 159 characters
        // wide. Leading spaces in a title push it over its right-aligned figures. The titles are
        // decoded from UTF-8 before padding because the width counts characters: "Horário" is 7
        // characters but 8 bytes.
        for (const auto& [t, n] : std::initializer_list<std::pair<const char*, int>>{{"Linha", 5},
                                                                                     {"Horário", 7},
                                                                                     {"Sentido", 7},
                                                                                     {"Tipo", 6},
                                                                                     {"Passagens", 9},
                                                                                     {"      Receita", 13},
                                                                                     {"     Viagens", 12},
                                                                                     {" Receita/Viagem", 15},
                                                                                     {"    Km percurso", 15},
                                                                                     {"    Receita/Km", 14},
                                                                                     {"   Lugares", 10},
                                                                                     {" Receita máxima", 15},
                                                                                     {" Aprov.", 7}})
            titulos << Direita(QString::fromUtf8(t), n);
        Job.print(linha++, 1, titulos.join(QStringLiteral("  ")), SCondensado20Negrito);
        Job.print(linha++, 1, igual);
    };
    // Before every text line (not the rules) a full page starts the next one.
    const auto texto = [&](const QString& t, const TextJobStyle& estilo) {
        if (linha > KUltimaLinhaPas) {
            Job.newPage();
            cabecalho();
        }
        Job.print(linha++, 1, t, estilo);
    };
    // Reads the row the cursor stands on. Schedules and totals share it, so the figures of a total
    // fall under those of its schedules.
    const auto valores = [&Horario] {
        QStringList v;
        for (const auto& [f, n] : std::initializer_list<std::pair<const char*, int>>{{"Viagem_Tipo", 6},
                                                                                     {"QtdPassagem", 9},
                                                                                     {"Receita", 13},
                                                                                     {"QtdViagem", 12},
                                                                                     {"ReceitaPorViagem", 15},
                                                                                     {"KmPercurso", 15},
                                                                                     {"ReceitaPorKm", 14},
                                                                                     {"QtdPoltrona", 10},
                                                                                     {"ReceitaMaxima", 15},
                                                                                     {"Aproveitamento", 7}})
            v << Esquerda(Horario.FieldByName(f).DisplayText(), n);
        return v.join(QStringLiteral("  "));
    };
    cabecalho();
    for (Horario.First(); !Horario.Eof(); Horario.Next()) {
        const int quebra = Horario.FieldByName("Quebra").AsInteger();
        if (quebra == 0) {
            texto(Esquerda(Horario.FieldByName("Linha_Codigo").DisplayText(), 5) + QStringLiteral("  ")
                      + Esquerda(Horario.FieldByName("Viagem_HoraSaida").DisplayText(), 7) + QStringLiteral("  ")
                      + Direita(Horario.FieldByName("Horario_Sentido").DisplayText(), 7) + QStringLiteral("  ")
                      + valores(),
                  SCondensado20);
        } else if (quebra == 1) {
            Job.print(linha++, 1, traco);
            // The label takes the place of the three leading columns and their gaps: 5 + 2 + 7 + 2
            // + 7 = 23.
            texto(Direita(QStringLiteral("Total da linha"), 23) + QStringLiteral("  ") + valores(),
                  SCondensado20Negrito);
            Job.print(linha++, 1, igual);
        } else {
            // Reached for every Quebra other than 0 and 1.
            texto(Direita(QStringLiteral("TOTAL GERAL"), 23) + QStringLiteral("  ") + valores(), SCondensado20Negrito);
            Job.print(linha++, 1, igual);
        }
    }
    // The loop leaves the cursor past the last row, so it is put back for whoever uses the list
    // next.
    Horario.First();
    Job.finish();
}
