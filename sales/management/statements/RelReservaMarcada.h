#pragma once

// The open seat reservations per departure date and time of a line, or of all lines of a granting
// authority, over a range of departure dates, against the seats of each departure's trip; and the
// spreadsheet of the result. Widget-free.

#include "DateTime.h"

#include <QString>

#include <optional>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosReservaMarcada {
    QString Linha_Codigo;
    QString Linha_Descricao;
    std::optional<TDateTime> Horario;
    int PoderConcedente_Id = 0;
    QString PoderConcedente_Descricao;
    TDateTime DataViagemInicial, DataViagemFinal;
};

// Neither line nor authority, or a date missing: "Parâmetros insuficientes para esta operação.".
void VerificaParametros(const TParametrosReservaMarcada& P);
// Data_Viagem, Hora_Saida, Codigo, Itinerario, Reservadas, Livre, Poltronas per departure; none
// raises "Nenhum registro encontrado.".
void BuscarDados(SqlConnection& Conexao, const TParametrosReservaMarcada& P, TKyClientDataSet& Lista);

// "Relatório reservas marcadas.xls" in the folder.
QString ArquivoReservaMarcada(const QString& Pasta);
// The workbook: the title, the line or the authority (neither when both were given), the
// headings, one row per departure with the counts as integers; landscape A4 without margins, the
// page number in the centre footer. Written aside and moved into place; a failure raises the
// export's message and leaves any former file as it was.
void ExportarParaExcel(TKyClientDataSet& Lista, const TParametrosReservaMarcada& P, const QString& NomeArquivo);
