/*
 * Builds the SQL for the six reads of a trip summary, opens them and prepares their columns for
 * showing. AbrirResumoViagem ties the steps together: it takes the statement from SqlResumoViagem,
 * opens it with the trip's id bound, then passes the open dataset to ExibirColunasResumo. The
 * column aliases in the statements are the link between the two, since labels, widths and formats
 * are applied by name and a name that is not found is skipped. The two amenity functions work on a
 * column name and a value alone, for a grid that paints those columns itself.
 */
#include "ResumoViagem.h"

#include "DataSet.h"
#include "Field.h"
#include "KyQuery.h"
#include "Variant.h"

#include <QStringList>

namespace {

// The stop of a trip stretch (ViagemItem alias) by its route point.
QString Parada(const char* Item, const char* Secc)
{
    // Both joins hang on the stop's alias: Parada("ItemOrigem", "SeccOrigem") joins
    // ComplementoRota as RotaSeccOrigem and then Seccionamento as SeccOrigem. Deriving the route
    // alias from the stop's lets one statement call this twice, for a start and an end, without
    // two tables sharing a name. The blanks at both ends allow it to be put straight between two
    // pieces of SQL.
    return QStringLiteral(" JOIN ComplementoRota AS Rota%2 ON Rota%2.Id = %1.ComplementoRota_Id"
                          " JOIN Seccionamento AS %2 ON %2.Id = Rota%2.Seccionamento_Id ")
        .arg(QLatin1String(Item), QLatin1String(Secc));
}

// One column to show: the alias it has in the query, its label in UTF-8 and its display width. A
// width of 0 leaves the field's own width alone.
struct TColuna {
    const char* Campo;
    const char* Rotulo;
    int Largura;
};

} // namespace

// Returns only the text, with :Viagem_Id as its one parameter. An alias changed here must also be
// changed in ExibirColunasResumo, and for the main query in the form's list of edits, because both
// look the columns up by name.
QString SqlResumoViagem(TConsultaResumo Consulta)
{
    switch (Consulta) {
    // Every join is an inner one, so a trip with one of the linked rows absent, such as a
    // PrefixoLinha for its line and vehicle type, gives no row at all. PrefixoANTT is preferred,
    // and Prefixo is used when it is null or empty. LIMIT 1 holds the result to a single record
    // even if the joins match more than one prefix.
    case TConsultaResumo::Viagem:
        // The prefix of the line for the authority's vehicle type of the trip's type.
        return QStringLiteral(R"(
            SELECT CONCAT(Linha.Codigo, ' - ', Origem.Nome, ' x ', Destino.Nome) AS Linha, Horario.Sentido,
                   Pessoa.NomeUsual AS Empresa, PoderConcedente.Descricao AS PoderConcedente,
                   TipoVeiculo.Descricao_Empresa AS TipoVeiculo,
                   IF(IFNULL(PrefixoLinha.PrefixoANTT, '') <> '', PrefixoLinha.PrefixoANTT, PrefixoLinha.Prefixo)
                       AS Prefixo,
                   Func_ViagemDescricao(Viagem.Id) AS Descricao,
                   CONCAT(SeccRef.Codigo, ' - ', SeccRef.Nome) AS SeccRef, Viagem.Tipo, Viagem.DataSaida,
                   Viagem.HoraSaida, Viagem.VizoViagem, Viagem.VizoEletronico,
                   IF(Viagem.Intermediaria, 'Sim', 'Não') AS Intermediaria
              FROM Viagem
              JOIN Horario ON Horario.Id = Viagem.Horario_Id
              JOIN Linha ON Linha.Id = Horario.Linha_Id
              JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id
              JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id
              JOIN Pessoa ON Pessoa.Id = Linha.Pessoa_Id
              JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id
              JOIN PoderConcedente ON PoderConcedente.Id = Linha.PoderConcedente_Id
              JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.TipoVeiculo_Id = Viagem.TipoVeiculo_Id
                   AND VeiculoPoderConcedente.PoderConcedente_Id = Linha.PoderConcedente_Id
              JOIN PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id
                   AND PrefixoLinha.VeiculoPoderConcedente_Id = VeiculoPoderConcedente.Id
              JOIN Seccionamento AS SeccRef ON SeccRef.Id = Horario.Seccionamento_Id_Referencia
             WHERE Viagem.Id = :Viagem_Id
             LIMIT 1)");
    // The vias hang on the line, reached through the trip's schedule, so two trips of one line
    // list the same rows. They come in the order of their ids in LinhaVia.
    case TConsultaResumo::Via:
        return QStringLiteral(R"(
            SELECT Seccionamento.Codigo, Seccionamento.Nome
              FROM Viagem
              JOIN Horario ON Horario.Id = Viagem.Horario_Id
              JOIN LinhaVia ON LinhaVia.Linha_Id = Horario.Linha_Id
              JOIN Seccionamento ON Seccionamento.Id = LinhaVia.Seccionamento_Id
             WHERE Viagem.Id = :Viagem_Id
             ORDER BY LinhaVia.Id)");
    // One row per assignment, not per vehicle: a vehicle assigned at two stops of the trip is
    // listed twice, each time with the stop's name. The seats are counted from the items of the
    // vehicle's VizoPoltrona and give 0 when it has none. The assignment's id settles the order of
    // several vehicles at the same stop.
    case TConsultaResumo::Veiculo:
        return QStringLiteral(R"(
            SELECT Secc.Nome AS Seccionamento, Veiculo.Codigo AS Veiculo_Codigo, Veiculo.Placa AS Veiculo_Placa,
                   Veiculo.AnoChassi AS Veiculo_AnoChassi,
                   (SELECT COUNT(*) FROM VizoPoltronaItem
                     WHERE VizoPoltronaItem.VizoPoltrona_Id = Veiculo.VizoPoltrona_Id) AS Veiculo_Poltronas,
                   Veiculo.ArCondicionado AS Veiculo_ArCondicionado, Veiculo.Frigobar AS Veiculo_Frigobar,
                   Veiculo.Sanitario AS Veiculo_Sanitario, Veiculo.Som AS Veiculo_Som, Veiculo.Video AS Veiculo_Video
              FROM ViagemItem)")
               + Parada("ViagemItem", "Secc") + QStringLiteral(R"(
              JOIN ViagemVeiculo ON ViagemVeiculo.ViagemItem_Id = ViagemItem.Id
              JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id
             WHERE ViagemItem.Viagem_Id = :Viagem_Id
               AND NOT EXISTS(SELECT 1 FROM ViagemVeiculoCancel
                               WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)
             ORDER BY ViagemItem.TempoTotal, ViagemVeiculo.Id)");
    // A driver's assignment runs from one stop to another, so ViagemItem and the stop tables are
    // each joined twice under different aliases. The trip is matched on the starting stop only.
    // Rows sort by start and then by end, so of two assignments with the same start the one ending
    // at the lower TempoTotal comes first.
    case TConsultaResumo::Motorista:
        return QStringLiteral(R"(
            SELECT SeccOrigem.Nome AS SeccOrigem, SeccDestino.Nome AS SeccDestino,
                   CONCAT(PessoaFuncionario.Codigo, ' - ', Pessoa.NomeUsual) AS Motorista, ViagemMotorista.Tipo,
                   ViagemMotorista.Situacao
              FROM ViagemMotorista
              JOIN ViagemItem AS ItemOrigem ON ItemOrigem.Id = ViagemMotorista.ViagemItem_Id_Origem)")
               + Parada("ItemOrigem", "SeccOrigem") + QStringLiteral(R"(
              JOIN ViagemItem AS ItemDestino ON ItemDestino.Id = ViagemMotorista.ViagemItem_Id_Destino)")
               + Parada("ItemDestino", "SeccDestino") + QStringLiteral(R"(
              JOIN Pessoa ON Pessoa.Id = ViagemMotorista.Pessoa_Id_Motorista
              JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id
             WHERE ItemOrigem.Viagem_Id = :Viagem_Id
               AND NOT EXISTS(SELECT 1 FROM ViagemMotoristaCancel
                               WHERE ViagemMotoristaCancel.ViagemMotorista_Id = ViagemMotorista.Id)
             ORDER BY ItemOrigem.TempoTotal, ItemDestino.TempoTotal, ViagemMotorista.Id)");
    // A conductor is tied to a single stop, so one Parada is enough here and there is no
    // destination column.
    case TConsultaResumo::Cobrador:
        return QStringLiteral(R"(
            SELECT Secc.Nome AS Seccionamento, CONCAT(PessoaFuncionario.Codigo, ' - ', Pessoa.NomeUsual) AS Cobrador
              FROM ViagemItem)")
               + Parada("ViagemItem", "Secc") + QStringLiteral(R"(
              JOIN ViagemCobrador ON ViagemCobrador.ViagemItem_Id = ViagemItem.Id
              JOIN Pessoa ON Pessoa.Id = ViagemCobrador.Pessoa_Id_Cobrador
              JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id
             WHERE ViagemItem.Viagem_Id = :Viagem_Id
               AND NOT EXISTS(SELECT 1 FROM ViagemCobradorCancel
                               WHERE ViagemCobradorCancel.ViagemCobrador_Id = ViagemCobrador.Id)
             ORDER BY ViagemItem.TempoTotal, ViagemCobrador.Id)");
    // Start and end are resolved as for the drivers, but with no cancellation table: each
    // ViagemVizo row that starts at a stop of the trip is listed.
    case TConsultaResumo::VizoViagem:
        return QStringLiteral(R"(
            SELECT SeccOrigem.Nome AS SeccOrigem, SeccDestino.Nome AS SeccDestino, ViagemVizo.VizoViagem
              FROM ViagemVizo
              JOIN ViagemItem AS ItemOrigem ON ItemOrigem.Id = ViagemVizo.ViagemItem_Id_Origem)")
               + Parada("ItemOrigem", "SeccOrigem") + QStringLiteral(R"(
              JOIN ViagemItem AS ItemDestino ON ItemDestino.Id = ViagemVizo.ViagemItem_Id_Destino)")
               + Parada("ItemDestino", "SeccDestino") + QStringLiteral(R"(
             WHERE ItemOrigem.Viagem_Id = :Viagem_Id
             ORDER BY ItemOrigem.TempoTotal, ItemDestino.TempoTotal, ViagemVizo.Id)");
    }
    // Reached only for a value outside the enumerators, as each of the six cases returns its own
    // text.
    return QString();
}

// Changes how the fields are shown, not their values. The dataset must already have its fields,
// which is why AbrirResumoViagem calls this after opening the query. The tables are static, so
// they are built on the first call and shared by later ones.
void ExibirColunasResumo(TConsultaResumo Consulta, DataSet& Dados)
{
    // The widths are all 0 because the form shows this record in edits that carry widths of their
    // own, not in a grid.
    static const std::vector<TColuna> viagem = {{"Linha", "Linha", 0},
                                                {"Sentido", "Sentido", 0},
                                                {"Empresa", "Empresa", 0},
                                                {"PoderConcedente", "Poder concedente", 0},
                                                {"TipoVeiculo", "Tipo de veículo", 0},
                                                {"Prefixo", "Prefixo", 0},
                                                {"Descricao", "Itinerário da viagem", 0},
                                                {"SeccRef", "Seccionamento de referência", 0},
                                                {"Tipo", "Tipo da viagem", 0},
                                                {"DataSaida", "Data da saída", 0},
                                                {"HoraSaida", "Hora da saída", 0},
                                                {"VizoViagem", "Nº do vizo impresso", 0},
                                                {"VizoEletronico", "Nº do vizo eletrônico", 0},
                                                {"Intermediaria", "Intermediária", 0}};
    static const std::vector<TColuna> via = {{"Codigo", "Código", 10}, {"Nome", "Nome", 85}};
    // The last five names are also listed in ColunaComodidade, which decides by name which cells
    // are drawn as circles, so the two lists have to change together.
    static const std::vector<TColuna> veiculo = {{"Seccionamento", "Seccionamento origem", 35},
                                                 {"Veiculo_Codigo", "Veículo", 8},
                                                 {"Veiculo_Placa", "Placa", 10},
                                                 {"Veiculo_AnoChassi", "Ano", 5},
                                                 {"Veiculo_Poltronas", "Poltronas", 2},
                                                 {"Veiculo_ArCondicionado", "Ar", 3},
                                                 {"Veiculo_Frigobar", "Frigobar", 3},
                                                 {"Veiculo_Sanitario", "Sanitário", 3},
                                                 {"Veiculo_Som", "Som", 3},
                                                 {"Veiculo_Video", "Vídeo", 3}};
    static const std::vector<TColuna> motorista = {{"SeccOrigem", "Seccionamento origem", 30},
                                                   {"SeccDestino", "Seccionamento destino", 30},
                                                   {"Motorista", "Motorista", 32},
                                                   {"Tipo", "Tipo", 12},
                                                   {"Situacao", "Situação", 12}};
    static const std::vector<TColuna> cobrador = {{"Seccionamento", "Seccionamento origem", 40},
                                                  {"Cobrador", "Cobrador", 57}};
    static const std::vector<TColuna> vizo = {{"SeccOrigem", "Seccionamento origem", 30},
                                              {"SeccDestino", "Seccionamento destino", 30},
                                              {"VizoViagem", "Vizo de viagem", 10}};
    // The loop below follows this pointer without a test, so a new enumerator needs its own table
    // and case here.
    const std::vector<TColuna>* colunas = nullptr;
    switch (Consulta) {
    case TConsultaResumo::Viagem: colunas = &viagem; break;
    case TConsultaResumo::Via: colunas = &via; break;
    case TConsultaResumo::Veiculo: colunas = &veiculo; break;
    case TConsultaResumo::Motorista: colunas = &motorista; break;
    case TConsultaResumo::Cobrador: colunas = &cobrador; break;
    case TConsultaResumo::VizoViagem: colunas = &vizo; break;
    }
    for (const TColuna& c : *colunas)
        if (Field* f = Dados.FindField(c.Campo)) {
            // The labels are narrow literals with accents, so they have to be decoded as UTF-8:
            // the "ó" of "Código" takes two bytes and would come out as two characters if read as
            // Latin-1.
            f->setDisplayLabel(QString::fromUtf8(c.Rotulo));
            if (c.Largura > 0)
                f->setDisplayWidth(c.Largura);
        }
    // The formats shape the DisplayText that the form copies into its edits. Minutes are "nn"
    // because "mm" stands for the month, as in the date format; a departure at 7:05 reads 07:05.
    if (Consulta == TConsultaResumo::Viagem) {
        if (Field* f = Dados.FindField("HoraSaida"))
            f->setDisplayFormat(QStringLiteral("hh:nn"));
        if (Field* f = Dados.FindField("DataSaida"))
            f->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    }
}

// The caller owns the open query and must keep it alive for as long as a data source points to it.
std::unique_ptr<TKyZReadOnlyQuery> AbrirResumoViagem(SqlConnection& Conexao, TConsultaResumo Consulta, int Viagem_Id)
{
    auto q = KyOpenQuery(Conexao, SqlResumoViagem(Consulta), {{"Viagem_Id", Viagem_Id}});
    ExibirColunasResumo(Consulta, *q);
    return q;
}

// The comparison is exact, including case, against the aliases of the vehicle query.
bool ColunaComodidade(const QString& Campo)
{
    static const QStringList campos = {QStringLiteral("Veiculo_ArCondicionado"), QStringLiteral("Veiculo_Frigobar"),
                                       QStringLiteral("Veiculo_Sanitario"), QStringLiteral("Veiculo_Som"),
                                       QStringLiteral("Veiculo_Video")};
    return campos.contains(Campo);
}

std::optional<QColor> CorComodidade(const Variant& Valor)
{
    // Null is tested before the conversion so that an unknown amenity is kept apart from an absent
    // one: 1 gives green, 0 gives red and null gives no colour.
    if (Valor.isNullOrUnassigned())
        return std::nullopt;
    return Valor.toInt() != 0 ? QColor(Qt::green) : QColor(Qt::red);
}
