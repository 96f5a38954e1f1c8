#pragma once

// What the trip summary reads of one trip, in six read-only queries (each bound by :Viagem_Id):
// its main data, the vias of its line, the vehicles, drivers and conductors assigned to its
// stretches (cancelled assignments left out) and its additional trip maps per stretch.

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

class DataSet;
class SqlConnection;
class TKyZReadOnlyQuery;
class Variant;

enum class TConsultaResumo { Viagem, Via, Veiculo, Motorista, Cobrador, VizoViagem };

QString SqlResumoViagem(TConsultaResumo Consulta);
// The labels, widths and formats the summary shows the query's columns with.
void ExibirColunasResumo(TConsultaResumo Consulta, DataSet& Dados);
// The query opened for the trip, its columns set for showing.
std::unique_ptr<TKyZReadOnlyQuery> AbrirResumoViagem(SqlConnection& Conexao, TConsultaResumo Consulta, int Viagem_Id);

// The vehicle's amenity columns (Veiculo_ArCondicionado, ...), drawn as a circle.
bool ColunaComodidade(const QString& Campo);
// The circle's fill: lime for a value other than 0, red for 0; none for a null value, which keeps
// the grid's own drawing.
std::optional<QColor> CorComodidade(const Variant& Valor);
