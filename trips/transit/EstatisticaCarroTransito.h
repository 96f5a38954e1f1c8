#pragma once

// The vehicles-in-transit statistics without widgets: the in-transit entries of a period or a
// trip, each with its passengers (typed on an intermediate trip, counted from the trip's tickets
// otherwise), predicted and actual times, vehicles and the trip's revenue per kilometre; the
// table the screen shows with its grand-total and averages rows, and its spreadsheet.

#include "Variant.h"
#include "KyZQuery.h"

#include <QString>
#include <QStringList>

#include <memory>

class DataSet;
class SqlConnection;
class TKyClientDataSet;

// The filters; empty texts and null values are no condition.
struct TParametrosEstatisticaCarroTransito {
    QString Seccionamento_Codigo;
    int TipoPeriodo = 0;            // 0 "Data chegada", 1 "Data saída", 2 "Data registro"
    Variant DataInicial, DataFinal; // dates or null
    QString Linha_Codigo;
    QString Horario_Sentido; // "Ida", "Volta" or empty
    Variant Viagem_DataSaida;
    Variant Viagem_HoraSaida; // hours and minutes
    Variant Viagem_VizoViagem;
    QString Viagem_Tipo;           // "Normal", "Extra" or empty
    int Viagem_Intermediaria = -1; // 1 "Sim", 0 "Não", -1 either
    QString Veiculo_Codigo;        // the vehicle at arrival or at departure of the stop
    bool VisualizarReceita = false;
};

// One row per entry, with the table's columns (the counts as QtdPassChegada, QtdPassDesembarque,
// QtdPassEmbarque, QtdPassSaida) and Viagem_Id, in the screen's order.
std::unique_ptr<TKyZReadOnlyQuery> AbrirEstatisticaCarroTransito(SqlConnection& Conexao,
                                                                 const TParametrosEstatisticaCarroTransito& P);

// The table's 22 fields (Quebra, Seccionamento, PassChegada ... ReceitaPorKm, Periodo) with their
// labels, widths and texts: counts as whole numbers and, on the averages row, with two decimals;
// date-times "dd/mm/yyyy hh:nn" (empty when null); stop minutes as hours and minutes.
void PrepararEstatistica(TKyClientDataSet& Tabela);
// Empties the table and appends the result's rows (Quebra 0), then the grand total (Quebra 1,
// "TOTAL GERAL") and the averages (Quebra 2, "MÉDIAS") of the four counts, and moves to the first
// row. Raises "Nenhum registro encontrado." when the result is empty. The number of entries.
int CarregarEstatistica(TKyClientDataSet& Tabela, DataSet& Resultado);

// The optional column groups the user ticked, and the revenue right.
struct TOpcoesEstatistica {
    bool Empresa = true;
    bool Linha = true;
    bool DataHoraViagem = true;
    bool NumVizo = true;
    bool TemposPrevistos = true;
    bool TemposRealizados = true;
    bool Veiculos = true;
    bool DataHoraRegistro = true;
    bool Receita = false;
};
// Shows the stop and the counts always, the ticked groups' columns, the revenue with the right;
// never Quebra and Periodo.
void AjustarCamposOpcionais(TKyClientDataSet& Tabela, const TOpcoesEstatistica& O);
// The columns of the spreadsheet in their order: the stop and the counts, then the ticked groups.
QStringList ColunasExportadas(const TOpcoesEstatistica& O);

// A cell's text as the grid shows it, with the given decimal separator.
QString TextoEstatistica(const TKyClientDataSet& Tabela, const QString& Campo, QChar Separador);

// "Estatística de carro em trânsito.xls" in the folder.
QString ArquivoEstatistica(const QString& Pasta);
// The workbook of the table: the title, "PERÍODO: " and an empty row, each merged across the
// table's 22 columns, the labels, then every row of the table, landscape on A4 without margins
// with the page number in the footer. Written aside and moved into place; a failure raises the
// export's message and leaves the former file as it was.
void ExportarEstatisticaCarroTransito(TKyClientDataSet& Tabela, const QStringList& Colunas, const QString& NomeArquivo);
