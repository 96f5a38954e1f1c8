/*
 * Guards and maintains the vehicle assignments of a trip, the rows of ViagemVeiculo.
 * TEscalaVeiculoViagem loads the line type and origin section of one trip, then describes, guards
 * and opens a dataset of its assignments. The rules are event handlers on that dataset: the
 * permission check runs before insert, edit and delete, the seat check before a post, and the
 * cleanup of dependent rows before a delete reaches the database. A refusal leaves a handler as an
 * exception, which stops the operation under way. The service class at the end builds such an
 * object for a new or changed assignment and hands it to the vehicle dialogs, so their writes pass
 * through the same handlers.
 */
#include "uEscalaVeiculo.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyMetadata.h"
#include "KyZDataSet.h"
#include "uMsgDadosDlg.h"
#include "uBaldeacaoItemClassificacaoDlg.h"
#include "uParametro.h"
#include "uViagemVeiculoDlg.h"

namespace escalaVeiculo {

// Returns nothing: a refusal comes out of VerificarPermissao as an exception, so callers just put
// this call ahead of the work it guards.
void VerificarEscalarVeiculo()
{
    DM->ActionList.VerificarPermissao(QStringLiteral("actEscalarVeiculo"));
}

// Case is ignored but the accent counts: "RODOVIÁRIO" matches, "Rodoviario" does not. An empty
// type is not a road line, so VerificarPoltronas skips its check for it.
bool LinhaRodoviaria(const QString& Linha_Tipo)
{
    return Linha_Tipo.compare(QStringLiteral("Rodoviário"), Qt::CaseInsensitive) == 0;
}

// Works in two queries: the first finds the start and end of the vehicle's stretch as TempoTotal
// values, the second lists the tickets that overlap it and whose seat is not in the vehicle's seat
// plan. With stops at 0, 120, 300 and 480, a vehicle entering at 120 and another assignment at
// 300, the stretch is 120 to 300. A ticket from 0 to 300 is checked; one from 0 to 120 or from 300
// to 480 is not. Without the later assignment the stretch would end at 480.
std::unique_ptr<TKyZReadOnlyQuery> PassagensSemPoltrona(SqlConnection& Conexao, int Viagem_Id,
                                                        const QString& Seccionamento_Codigo, int Veiculo_Id)
{
    // The vehicle runs from its stop until the next stop where another assignment of the trip
    // (cancelled ones too) begins, or to the trip's end; a ticket rides on that stretch when it
    // boards before its end and alights after its start, both strictly.
    auto trecho = KyOpenQuery(
        Conexao,
        QStringLiteral("SELECT Origem.TempoOrigem,"
                       " IFNULL((SELECT MIN(Proximo.TempoTotal) FROM ViagemVeiculo"
                       " JOIN ViagemItem AS Proximo ON Proximo.Id = ViagemVeiculo.ViagemItem_Id"
                       " WHERE Proximo.Viagem_Id = :Viagem_Id AND Proximo.TempoTotal > Origem.TempoOrigem),"
                       " (SELECT MAX(Ultimo.TempoTotal) FROM ViagemItem AS Ultimo WHERE Ultimo.Viagem_Id = :Viagem_Id))"
                       " AS TempoDestino"
                       " FROM (SELECT MIN(ViagemItem.TempoTotal) AS TempoOrigem FROM ViagemItem"
                       " JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id"
                       " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                       " WHERE ViagemItem.Viagem_Id = :Viagem_Id AND Seccionamento.Codigo = :Seccionamento_Codigo)"
                       " AS Origem"),
        {{"Viagem_Id", Viagem_Id}, {"Seccionamento_Codigo", Seccionamento_Codigo}});
    // Kept as Variant so that a null survives. A section that is not among the trip's stops gives
    // a null TempoOrigem; the comparison with it then holds for no ticket and the result is empty.
    const Variant origem = trecho->FieldByName("TempoOrigem").Value();
    const Variant destino = trecho->FieldByName("TempoDestino").Value();
    // Tickets are tied to the trip by line code, departure date and time, and direction ('1' for
    // Ida, '2' otherwise), not by a trip id. A RESERVA ticket counts while its boarding time has
    // not passed at the boarding section's local time. After that it counts only if it has the
    // SerieReservaVenda series or a row in AlpPassagemReserva, and Func_ExisteDigitacaoCarro is
    // false for that trip and stop. Seat numbers are padded before comparing, so seat 7 of the
    // plan matches ticket seat '07'. Where a section occurs twice in a trip, the earliest boarding
    // and the latest alighting are used.
    return KyOpenQuery(
        Conexao,
        QStringLiteral(
            "SELECT Passagem.Codigo, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete,"
            " CONCAT(Embarque.Codigo, ' - ', Embarque.Nome) AS Embarque,"
            " CONCAT(Desembarque.Codigo, ' - ', Desembarque.Nome) AS Desembarque,"
            " Passagem.Poltrona, Passagem.NomePass, Passagem.Fone"
            " FROM Viagem"
            " JOIN Horario ON Horario.Id = Viagem.Horario_Id"
            " JOIN Linha ON Linha.Id = Horario.Linha_Id"
            " JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.CodLin = Linha.Codigo AND Passagem.Saida = Viagem.DataSaida"
            " AND Passagem.HorInic = Viagem.HoraSaida AND Passagem.Sentido = IF(Horario.Sentido = 'Ida', '1', '2')"
            " JOIN Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb"
            " JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = Passagem.Desemb"
            " WHERE Passagem.Poltrona > '00' AND Passagem.Viagem IS NOT NULL AND Passagem.HorPart IS NOT NULL"
            " AND Passagem.SitBilh = 'N' AND Viagem.Id = :Viagem_Id"
            " AND (TRIM(Passagem.Modelo) <> 'RESERVA'"
            " OR TIMESTAMP(Passagem.Viagem, Passagem.HorPart) >= Func_HoraLocalSecc(Embarque.Id, CURRENT_TIMESTAMP)"
            " OR ((TRIM(Passagem.Serie) = :SerieReservaVenda"
            " OR EXISTS(SELECT 1 FROM AlpPassagemReserva WHERE AlpPassagemReserva.MVDQA50_Id = Passagem.Id))"
            " AND NOT Func_ExisteDigitacaoCarro(Viagem.Id, Embarque.Id)))"
            " AND NOT EXISTS(SELECT 1 FROM Veiculo"
            " JOIN VizoPoltronaItem ON VizoPoltronaItem.VizoPoltrona_Id = Veiculo.VizoPoltrona_Id"
            " WHERE Veiculo.Id = :Veiculo_Id AND LPAD(VizoPoltronaItem.Numero, 2, '0') = Passagem.Poltrona)"
            " AND (SELECT MIN(Parada.TempoTotal) FROM ViagemItem AS Parada"
            " JOIN ComplementoRota ON ComplementoRota.Id = Parada.ComplementoRota_Id"
            " WHERE Parada.Viagem_Id = Viagem.Id AND ComplementoRota.Seccionamento_Id = Embarque.Id)"
            " < :TempoDestino"
            " AND (SELECT MAX(Parada.TempoTotal) FROM ViagemItem AS Parada"
            " JOIN ComplementoRota ON ComplementoRota.Id = Parada.ComplementoRota_Id"
            " WHERE Parada.Viagem_Id = Viagem.Id AND ComplementoRota.Seccionamento_Id = Desembarque.Id)"
            " > :TempoOrigem"
            " ORDER BY Passagem.Poltrona"),
        {{"Viagem_Id", Viagem_Id},
         {"Veiculo_Id", Veiculo_Id},
         {"TempoOrigem", origem},
         {"TempoDestino", destino},
         {"SerieReservaVenda", GetParametro().AsString(QStringLiteral("SerieReservaVenda")).trimmed()}});
}

// Runs from the BeforePost handler, so an exception here keeps the row from being posted.
// Returning normally means that the line is not a road line or that no ticket is left without its
// seat.
void VerificarPoltronas(SqlConnection& Conexao, const QString& Linha_Tipo, int Viagem_Id,
                        const QString& Seccionamento_Codigo, int Veiculo_Id)
{
    if (!LinhaRodoviaria(Linha_Tipo))
        return;
    auto passagens = PassagensSemPoltrona(Conexao, Viagem_Id, Seccionamento_Codigo, Veiculo_Id);
    if (passagens->IsEmpty())
        return;
    // Field name, heading and display width of a column in the list shown to the user.
    struct TColuna {
        const char* Campo;
        const char* Rotulo;
        int Largura;
    };
    // The names must match the column aliases of PassagensSemPoltrona, since each is looked up in
    // its result. The order here does not order the columns; that comes from the SELECT.
    for (const TColuna& c :
         {TColuna{"Codigo", "Empresa", 6}, TColuna{"Modelo", "Modelo", 10}, TColuna{"Serie", "Série", 5},
          TColuna{"Bilhete", "Bilhete", 10}, TColuna{"Embarque", "Embarque", 25},
          TColuna{"Desembarque", "Desembarque", 25}, TColuna{"Poltrona", "Poltrona", 2},
          TColuna{"NomePass", "Passageiro", 30}, TColuna{"Fone", "Telefone", 15}}) {
        Field& f = passagens->FieldByName(QLatin1String(c.Campo));
        // The headings hold accented text, hence fromUtf8; the field names above are plain ASCII,
        // so Latin-1 is enough for them.
        f.setDisplayLabel(QString::fromUtf8(c.Rotulo));
        f.setDisplayWidth(c.Largura);
    }
    MsgDadosErro(passagens.get(), 700, 350,
                 QStringLiteral("As passagens abaixo estão marcadas em poltronas que não estão disponíveis neste "
                                "veículo."));
    // The list has already told the user the reason, so the exception only has to break off the
    // post without a second message.
    throw EAbort();
}

// Deletes from the deepest level up, because each of the first two statements finds its rows by
// joining through the parents: once Baldeacao were gone, its items and their reasons could no
// longer be reached from the assignment. It starts no transaction of its own, so undoing a partial
// cleanup after a failure is up to the caller. An assignment without a transshipment simply
// matches no rows.
void ExcluirDependentes(SqlConnection& Conexao, int ViagemVeiculo_Id)
{
    const SqlBinds id = {{"ViagemVeiculo_Id", ViagemVeiculo_Id}};
    KyExecSQL(Conexao,
              QStringLiteral("DELETE BaldeacaoItemMotivo FROM BaldeacaoItemMotivo"
                             " JOIN BaldeacaoItem ON BaldeacaoItem.Id = BaldeacaoItemMotivo.BaldeacaoItem_Id"
                             " JOIN Baldeacao ON Baldeacao.Id = BaldeacaoItem.Baldeacao_Id"
                             " WHERE Baldeacao.ViagemVeiculo_Id = :ViagemVeiculo_Id"),
              id);
    KyExecSQL(Conexao,
              QStringLiteral("DELETE BaldeacaoItem FROM BaldeacaoItem"
                             " JOIN Baldeacao ON Baldeacao.Id = BaldeacaoItem.Baldeacao_Id"
                             " WHERE Baldeacao.ViagemVeiculo_Id = :ViagemVeiculo_Id"),
              id);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM Baldeacao WHERE ViagemVeiculo_Id = :ViagemVeiculo_Id"), id);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM ViagemVeiculoVeiculo WHERE ViagemVeiculo_Id = :ViagemVeiculo_Id"),
              id);
}

// DataCancel comes from a left join to ViagemVeiculoCancel, so it is null for an assignment
// without a cancellation record. A dataset that lacks the field altogether counts as not
// cancelled.
bool Cancelado(const DataSet& ViagemVeiculo)
{
    const Field* f = ViagemVeiculo.FindField(QStringLiteral("DataCancel"));
    return f && !f->IsNull();
}

namespace {
// Wraps the handler already in Evento together with a new one. The new rule runs first and the
// earlier handler after it, so when the rule raises, the earlier handler is not called. The old
// handler is moved into the lambda before Evento is overwritten, which is what keeps it from being
// lost.
template <typename E> void Encadear(E& Evento, E Novo)
{
    Evento = [anterior = std::move(Evento), Novo = std::move(Novo)](auto&&... a) {
        Novo(a...);
        if (anterior)
            anterior(a...);
    };
}
} // namespace

// Call it once per dataset: a second call would wrap the rules again and run each check twice. The
// BeforePost handler keeps a pointer to Escala, so Escala must live as long as the dataset can
// still post.
void AplicarRegras(TEscalaVeiculo& Escala)
{
    TKyZDataSet& ds = Escala.ViagemVeiculo();
    TEscalaVeiculo* escala = &Escala;
    Encadear(ds.BeforeInsert, DataSetNotifyEvent([](DataSet&) { VerificarEscalarVeiculo(); }));
    Encadear(ds.BeforeDelete, DataSetNotifyEvent([](DataSet&) { VerificarEscalarVeiculo(); }));
    // The right is tested before the cancellation, so a user without it gets the permission
    // refusal even on a cancelled row.
    Encadear(ds.BeforeEdit, DataSetNotifyEvent([](DataSet& d) {
                 VerificarEscalarVeiculo();
                 if (Cancelado(d))
                     RaiseError(QStringLiteral("Não é permitido alterar."));
             }));
    // Line type and trip are asked of Escala at the time of the post, not when the rule is
    // installed, so an implementation whose current trip changes is checked against the trip
    // current at that moment. Seccionamento_Codigo and Veiculo_Id must be filled in the row before
    // Post, as the seat check reads both.
    Encadear(ds.BeforePost, DataSetNotifyEvent([escala](DataSet& d) {
                 VerificarPoltronas(*static_cast<TKyZDataSet&>(d).Connection(), escala->Linha_Tipo(),
                                    escala->Viagem_Id(),
                                    d.FieldByName(QStringLiteral("Seccionamento_Codigo")).AsString(),
                                    d.FieldByName(QStringLiteral("Veiculo_Id")).AsInteger());
             }));
    // BeforeUpdate also fires for inserts and modifications, hence the test of the kind. The
    // cleanup uses the dataset's own connection so that it belongs to the same transaction as the
    // delete. The cast holds because the handler is installed only on a TKyZDataSet.
    Encadear(ds.BeforeUpdate, std::function<void(DataSet&, TUpdateKind)>([](DataSet& d, TUpdateKind Tipo) {
                 if (Tipo == ukDelete)
                     ExcluirDependentes(*static_cast<TKyZDataSet&>(d).Connection(),
                                        d.FieldByName(QStringLiteral("Id")).AsInteger());
             }));
}

// Vehicle, stop and section are inner joins, so an assignment is listed only when all of them
// exist; company and cancellation are left joins, so a vehicle without a company and an assignment
// still in force stay in the list. Rows come in the time order of their stops.
void DescreverViagemVeiculo(TKyZDataSet& ViagemVeiculo)
{
    // Of the fields below, only ViagemItem_Id, Veiculo_Id and TrocaVeiculo carry ffInsert and
    // ffModify. The section and vehicle codes are required, but their origin is in joined tables;
    // the assignment itself refers to both by id.
    const TKyMetaFieldFlags lido = ffReadOnly;
    // clang-format off
    ViagemVeiculo.Metadata().Describe({.TableName = "ViagemVeiculo",
        .Joins = "JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id"
                 " JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id"
                 " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                 " JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id"
                 " LEFT JOIN Pessoa AS Empresa ON Empresa.Id = Veiculo.Pessoa_Id_Empresa"
                 " LEFT JOIN ViagemVeiculoCancel ON ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id",
        .ConstFilter = "ViagemItem.Viagem_Id = :Viagem_Id", .Order = "ViagemItem.TempoTotal"}, {
        {.FieldName = "Id", .Origin = "ViagemVeiculo.Id", .DataType = ftInteger, .Flags = ffKey | lido | ffHide},
        {.FieldName = "ViagemItem_Id", .Origin = "ViagemVeiculo.ViagemItem_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | lido | ffHide | ffHistory},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Seccionamento", .DisplayWidth = 6, .Flags = ffRequired},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do seccionamento", .DisplayWidth = 20, .Flags = lido},
        {.FieldName = "Veiculo_Id", .Origin = "ViagemVeiculo.Veiculo_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | lido | ffHide | ffHistory},
        {.FieldName = "Veiculo_IDVIX", .Origin = "Veiculo.IDVIX", .DataType = ftInteger, .Flags = lido | ffHide},
        {.FieldName = "Veiculo_Codigo", .Origin = "Veiculo.Codigo", .DataType = ftString, .DisplayLabel = "Veículo",
         .DisplayWidth = 6, .Flags = ffRequired},
        {.FieldName = "Veiculo_Placa", .Origin = "Veiculo.Placa", .DataType = ftString, .DisplayLabel = "Placa",
         .DisplayWidth = 10, .Flags = lido},
        {.FieldName = "Veiculo_AnoChassi", .Origin = "Veiculo.AnoChassi", .DataType = ftSmallint, .DisplayLabel = "Ano",
         .DisplayWidth = 5, .Flags = lido},
        {.FieldName = "Veiculo_QtdPoltrona",
         .Origin = "(SELECT COUNT(*) FROM VizoPoltronaItem WHERE VizoPoltrona_Id = Veiculo.VizoPoltrona_Id)",
         .DataType = ftInteger, .DisplayLabel = "Poltronas", .DisplayWidth = 2, .Flags = lido},
        {.FieldName = "Veiculo_Empresa", .Origin = "Empresa.NomeUsual", .DataType = ftString, .DisplayLabel = "Empresa",
         .DisplayWidth = 17, .Flags = lido},
        {.FieldName = "Veiculo_Terceirizado", .Origin = "Veiculo.Terceirizado", .DataType = ftInteger,
         .Flags = lido | ffHide},
        {.FieldName = "DataCancel", .Origin = "ViagemVeiculoCancel.DataCancel", .DataType = ftDateTime,
         .DisplayLabel = "Cancelado em", .DisplayWidth = 10, .Flags = lido},
        {.FieldName = "TrocaVeiculo", .Origin = "ViagemVeiculo.TrocaVeiculo", .DataType = ftInteger,
         .DisplayLabel = "Troca de veículo", .DefaultValue = 0,
         .Flags = ffInsert | ffModify | ffHide | ffRequired | ffHistory},
    });
    // clang-format on
    ViagemVeiculo.Params().Clear();
    // Only declares the parameter that ConstFilter uses; its value has to be set before the
    // dataset is opened.
    ViagemVeiculo.Params().Add(QStringLiteral("Viagem_Id"));
}

} // namespace escalaVeiculo

// The order matters: the dataset needs its connection and description before the parameter can be
// set and the rows read, and the rules are in place before a caller can touch a row. Line type and
// origin are read once and stay fixed for the object's life. AplicarRegras may take *this here
// because the dataset was already created in the initializer list.
TEscalaVeiculoViagem::TEscalaVeiculoViagem(SqlConnection& Conexao, int Viagem_Id)
    : FViagem_Id(Viagem_Id), FViagemVeiculo(std::make_unique<TKyZDataSet>())
{
    // The first stop in time order is the trip's origin.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral("SELECT View_Viagem.Linha_Tipo, (SELECT Seccionamento.Codigo FROM ViagemItem"
                                        " JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id"
                                        " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                                        " WHERE ViagemItem.Viagem_Id = View_Viagem.Viagem_Id"
                                        " ORDER BY ViagemItem.TempoTotal, ViagemItem.Id LIMIT 1) AS SeccOrigem_Codigo"
                                        " FROM View_Viagem WHERE View_Viagem.Viagem_Id = :Viagem_Id"),
                         {{"Viagem_Id", Viagem_Id}});
    FLinha_Tipo = q->FieldByName("Linha_Tipo").AsString();
    FSeccOrigem_Codigo = q->FieldByName("SeccOrigem_Codigo").AsString();
    FViagemVeiculo->setObjectName(QStringLiteral("dsViagemVeiculo"));
    FViagemVeiculo->setConnection(&Conexao);
    escalaVeiculo::DescreverViagemVeiculo(*FViagemVeiculo);
    escalaVeiculo::AplicarRegras(*this);
    FViagemVeiculo->ParamByName("Viagem_Id").setAsInteger(Viagem_Id);
    FViagemVeiculo->Open();
}

// Defined here because the header only forward-declares TKyZDataSet, and unique_ptr needs the
// complete type to delete it.
TEscalaVeiculoViagem::~TEscalaVeiculoViagem() = default;

namespace {

// Novo and Alterar each work on a TEscalaVeiculoViagem of their own that is destroyed on return,
// so the caller's dataset does not see the change until it is read again.
class TServicosVeiculoViagemTS : public TServicosVeiculoViagem {
public:
    bool Novo(int Viagem_Id, int ViagemItem_Id) override
    {
        // Asked up front, so a user without the right is refused before any query runs or a dialog
        // opens; BeforeInsert would otherwise refuse only later.
        escalaVeiculo::VerificarEscalarVeiculo();
        TEscalaVeiculoViagem escala(DM->Connection, Viagem_Id);
        QString codigo, nome;
        // A ViagemItem_Id of 0 means that no stop was chosen: section code and name then go to the
        // dialog empty. The query also requires the stop to belong to this trip.
        if (ViagemItem_Id != 0) {
            auto q =
                KyOpenQuery(DM->Connection,
                            QStringLiteral("SELECT Seccionamento.Codigo, Seccionamento.Nome FROM ViagemItem"
                                           " JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id"
                                           " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                                           " WHERE ViagemItem.Id = :Id AND ViagemItem.Viagem_Id = :Viagem_Id"),
                            {{"Id", ViagemItem_Id}, {"Viagem_Id", Viagem_Id}});
            codigo = q->FieldByName("Codigo").AsString();
            nome = q->FieldByName("Nome").AsString();
        }
        return EscalarVeiculo(escala, QString::number(ViagemItem_Id), codigo, nome);
    }

    bool Alterar(int ViagemVeiculo_Id) override
    {
        // The caller knows only the assignment, while the dataset is opened by trip, so the trip
        // is looked up first and the row then located in it. An assignment not found there ends
        // the call with false.
        TEscalaVeiculoViagem escala(DM->Connection, ViagemDaEscala(ViagemVeiculo_Id));
        TKyZDataSet& vv = escala.ViagemVeiculo();
        if (!vv.Locate(QStringLiteral("Id"), ViagemVeiculo_Id))
            return false;
        // The same refusal as in BeforeEdit, given here before the dialog opens. The right to
        // scale is not tested here but by BeforeEdit, once the row goes into edit.
        if (escalaVeiculo::Cancelado(vv))
            RaiseError(QStringLiteral("Não é permitido alterar."));
        return AlterarEscalaVeiculo(escala, ViagemVeiculo_Id);
    }

    bool Classificar(int ViagemVeiculo_Id) override
    {
        // Should an assignment have several transshipments, the one with the lowest id is taken.
        // With none, toInt gives 0 and the method returns false without showing a screen; true
        // says only that the classification was shown.
        const int baldeacao =
            KyScalar(DM->Connection,
                     QStringLiteral("SELECT Id FROM Baldeacao WHERE ViagemVeiculo_Id = :ViagemVeiculo_Id"
                                    " ORDER BY Id LIMIT 1"),
                     {{"ViagemVeiculo_Id", ViagemVeiculo_Id}})
                .toInt();
        if (baldeacao == 0)
            return false;
        ExibirClassificacaoTecnica(baldeacao);
        return true;
    }

private:
    static int ViagemDaEscala(int ViagemVeiculo_Id)
    {
        return KyScalar(DM->Connection,
                        QStringLiteral("SELECT ViagemItem.Viagem_Id FROM ViagemVeiculo"
                                       " JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id"
                                       " WHERE ViagemVeiculo.Id = :Id"),
                        {{"Id", ViagemVeiculo_Id}})
            .toInt();
    }
};

} // namespace

// Ownership of the service object passes to the registry, which is keyed by the interface, so
// callers never name the implementing class.
void RegistrarVeiculosViagem()
{
    TServico<TServicosVeiculoViagem>::Registrar(std::make_unique<TServicosVeiculoViagemTS>());
}

void RemoverVeiculosViagem()
{
    TServico<TServicosVeiculoViagem>::Remover();
}
