/*
 * Counts the tickets of type '04' in situation 'N' per departure date and time, sets the counts
 * against the seats of a trip of that departure and writes the result to a spreadsheet.
 * BuscarDados fills the list and ExportarParaExcel reads it back by column name, so a renamed
 * column must change in both. None of the functions calls another: checking the parameters before
 * the search is up to the caller, and so is exporting with the parameters of that search, from
 * which the sheet's second row is written.
 */
#include "RelReservaMarcada.h"

#include "Exception.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "XlsWriter.h"

#include <QDir>

#include <algorithm>
#include <vector>

// A line or an authority is enough, but both dates are needed: authority 3 with two dates passes,
// a line with a start date alone does not. The order of the dates is not checked.
void VerificaParametros(const TParametrosReservaMarcada& P)
{
    if ((P.Linha_Codigo.trimmed().isEmpty() && P.PoderConcedente_Id <= 0) || P.DataViagemInicial.isZero()
        || P.DataViagemFinal.isZero())
        RaiseError(QStringLiteral("Parâmetros insuficientes para esta operação."));
}

// The innermost select counts the reservations per departure, the next finds the trip with the
// lowest id, and the outer one adds names and seats. Counting comes first so that several
// timetables or trips joined later cannot multiply the count. The left joins keep a departure that
// has no matching trip. With 40 seats and 12 reservations, Livre is 28.
void BuscarDados(SqlConnection& Conexao, const TParametrosReservaMarcada& P, TKyClientDataSet& Lista)
{
    // Both ends belong to the range, as BETWEEN includes them. If the end precedes the start
    // nothing matches, and the search finishes with the message for no records.
    SqlBinds b = {{"Inicial", P.DataViagemInicial.datePart(), ftDate}, {"Final", P.DataViagemFinal.datePart(), ftDate}};
    QString condicoes;
    if (!P.Linha_Codigo.trimmed().isEmpty()) {
        condicoes += QStringLiteral(" AND Linha.Codigo = :Linha");
        b.push_back({"Linha", P.Linha_Codigo.trimmed()});
    }
    if (P.Horario) {
        condicoes += QStringLiteral(" AND R.HorInic = :Horario");
        b.push_back({"Horario", P.Horario->timePart(), ftTime});
    }
    if (P.PoderConcedente_Id > 0) {
        condicoes += QStringLiteral(" AND Linha.PoderConcedente_Id = :PoderConcedente_Id");
        b.push_back({"PoderConcedente_Id", P.PoderConcedente_Id});
    }
    // One row per departure date and time; with an authority alone its lines fall together, the
    // row showing one of them. The seats are those of that line's trip of the departure.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
        SELECT G.Saida AS Data_Viagem, G.HorInic AS Hora_Saida, Linha.Codigo,
               CONCAT(Origem.Nome, ' X ', Destino.Nome) AS Itinerario, G.Reservadas,
               Func_ViagemQtdPoltrona(G.Viagem_Id) - G.Reservadas AS Livre,
               Func_ViagemQtdPoltrona(G.Viagem_Id) AS Poltronas
          FROM (SELECT C.Saida, C.HorInic, C.Linha_Id, C.Reservadas, MIN(Viagem.Id) AS Viagem_Id
          FROM (SELECT R.Saida, R.HorInic, MIN(Linha.Id) AS Linha_Id, COUNT(*) AS Reservadas
                  FROM RoDaz.MVDQA50 AS R
                  JOIN Linha ON Linha.Codigo = R.CodLin
                  JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
                  JOIN Seccionamento AS Embarque ON Embarque.Codigo = R.CodEmb
                  JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = R.Desemb
                  JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id
                  JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id
                 WHERE R.TipoBilh = '04' AND R.SitBilh = 'N' AND R.Saida BETWEEN :Inicial AND :Final)")
                             + condicoes + QStringLiteral(R"(
                 GROUP BY R.Saida, R.HorInic) AS C
          LEFT JOIN Horario ON Horario.Linha_Id = C.Linha_Id
          LEFT JOIN Viagem ON Viagem.Horario_Id = Horario.Id AND Viagem.DataSaida = C.Saida
               AND Viagem.HoraSaida = C.HorInic
         GROUP BY C.Saida, C.HorInic, C.Linha_Id, C.Reservadas) AS G
          JOIN Linha ON Linha.Id = G.Linha_Id
          JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
         ORDER BY G.Saida, G.HorInic)"),
                         b);
    static const std::vector<TKyCampoMemoria> campos = {
        {"Data_Viagem", ftDate, 0, "Período", 12},   {"Hora_Saida", ftTime, 0, "Horário", 8},
        {"Codigo", ftString, 10, "Linha", 6},        {"Itinerario", ftString, 210, "Itinerário", 35},
        {"Reservadas", ftInteger, 0, "Reservas", 8}, {"Livre", ftInteger, 0, "Livre", 8},
        {"Poltronas", ftInteger, 0, "Poltronas", 8},
    };
    std::vector<std::vector<Variant>> linhas;
    // The values are placed by position and must follow the order of campos.
    for (q->First(); !q->Eof(); q->Next())
        linhas.push_back(
            {Variant(q->FieldByName("Data_Viagem").AsDateTime().datePart()),
             Variant(q->FieldByName("Hora_Saida").AsDateTime().timePart()),
             Variant(q->FieldByName("Codigo").AsString()), Variant(q->FieldByName("Itinerario").AsString()),
             Variant(q->FieldByName("Reservadas").AsInteger()), Variant(q->FieldByName("Livre").AsInteger()),
             Variant(q->FieldByName("Poltronas").AsInteger())});
    Lista.Close();
    Lista.Criar(campos, std::move(linhas));
    Lista.FieldByName("Hora_Saida").setDisplayFormat(QStringLiteral("hh:nn"));
    for (const char* c : {"Reservadas", "Livre", "Poltronas"})
        Lista.FieldByName(c).setDisplayFormat(QStringLiteral("#,##0.###"));
    // The message is raised after Criar, so the list then has its new columns and no rows instead
    // of an earlier search's content.
    if (Lista.IsEmpty())
        RaiseInfo(QStringLiteral("Nenhum registro encontrado."));
    Lista.First();
}

// Only joins the folder and the name; it neither creates the folder nor checks that it exists.
QString ArquivoReservaMarcada(const QString& Pasta)
{
    return QDir(Pasta).filePath(QStringLiteral("Relatório reservas marcadas.xls"));
}

// Row 0 holds the title, row 1 the filter, row 2 the headings, and the data starts at row 3. The
// walk moves the list's cursor and leaves it at the end.
void ExportarParaExcel(TKyClientDataSet& Lista, const TParametrosReservaMarcada& P, const QString& NomeArquivo)
{
    XlsWriter planilha(QStringLiteral("Plan1"));
    planilha.setPageSetup({.landscape = true, .paperSize = 9, .margins = 0, .centerFooter = QStringLiteral("&P")});
    XlsCellStyle titulo;
    titulo.fontPoints = 12;
    planilha.writeText(0, 0, QStringLiteral("RELATÓRIO RESERVAS MARCADAS"), titulo);
    // Row 1 is written when exactly one of the two filters is set; otherwise it stays blank and
    // the rows below keep their places.
    const bool linha = !P.Linha_Codigo.trimmed().isEmpty();
    const bool poder = P.PoderConcedente_Id > 0;
    if (poder && !linha)
        planilha.writeText(1, 0,
                           QStringLiteral("Poder concedente: ") + QString::number(P.PoderConcedente_Id)
                               + QStringLiteral(" - ") + P.PoderConcedente_Descricao);
    else if (linha && !poder)
        planilha.writeText(
            1, 0, QStringLiteral("Linha: ") + P.Linha_Codigo.trimmed() + QStringLiteral(" - ") + P.Linha_Descricao);
    const QStringList titulos = {QStringLiteral("Período"),    QStringLiteral("Horário"),  QStringLiteral("Linha"),
                                 QStringLiteral("Itinerário"), QStringLiteral("Reservas"), QStringLiteral("Livres"),
                                 QStringLiteral("Poltronas")};
    // The longest text of each column in characters, starting from its heading. Only the four text
    // columns grow with the data; the count columns keep the width of their headings.
    std::vector<qsizetype> largura;
    for (int c = 0; c < titulos.size(); ++c) {
        planilha.writeText(2, c, titulos[c]);
        largura.push_back(titulos[c].size());
    }
    XlsCellStyle inteiro;
    inteiro.format = QStringLiteral("0");
    int r = 3;
    for (Lista.First(); !Lista.Eof(); Lista.Next(), ++r) {
        // Date and time are written as formatted text, so their lengths can be measured like those
        // of the other texts.
        const QStringList textos = {
            FormatDateTime(QStringLiteral("dd/mm/yyyy"), Lista.FieldByName("Data_Viagem").AsDateTime()),
            FormatDateTime(QStringLiteral("hh:nn"), Lista.FieldByName("Hora_Saida").AsDateTime()),
            Lista.FieldByName("Codigo").AsString(), Lista.FieldByName("Itinerario").AsString()};
        for (int c = 0; c < textos.size(); ++c) {
            planilha.writeText(r, c, textos[c]);
            largura[std::size_t(c)] = std::max(largura[std::size_t(c)], textos[c].size());
        }
        // The counts follow the four text columns, in the order of the last three headings.
        int c = 4;
        for (const char* n : {"Reservadas", "Livre", "Poltronas"}) {
            planilha.writeNumber(r, c, double(Lista.FieldByName(n).AsInteger()), inteiro);
            ++c;
        }
    }
    // Turns characters into a column width: a date of 10 characters gives 10 * 0.9 + 1 = 10, the
    // heading "Livres" with 6 gives 6.4.
    for (int c = 0; c < titulos.size(); ++c)
        planilha.setColumnWidth(c, double(largura[std::size_t(c)]) * 0.9 + 1);
    planilha.save(NomeArquivo);
}
