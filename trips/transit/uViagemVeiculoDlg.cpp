/*
 * Edits one vehicle assignment of a trip, optionally with the transshipment that caused it, and
 * saves both in one go. The user works on three in-memory datasets; database datasets that start
 * out empty are pointed at the right rows only while saving. A new assignment enters through
 * EscalarVeiculo and an existing one through AlterarEscalaVeiculo; both must set the scale before
 * anything else, since the trip comes from it. TrocaVeiculo steers the dialog: AtualizarTroca
 * turns it into FBaldeacao, required fields and visibility. Closing with OK runs Verificar and
 * then Gravar.
 */
#include "uViagemVeiculoDlg.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyWaitDlg.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"
#include "uBusca.h"
#include "uEscalaVeiculo.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uMsgDadosDlg.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <memory>

namespace viagemVeiculo {

const QString SMsgEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
// Filter for a typed vehicle code: the situation must be normal, and the vehicle must either have
// an IDVIX or be outsourced. The outer parentheses keep the first condition binding on both
// alternatives.
const QString SFiltroVeiculo =
    QStringLiteral("Veiculo.Situacao = 'Normal' AND ((Veiculo.IDVIX IS NOT NULL) OR (Veiculo.Terceirizado))");

// Keeps only the characters 0 to 9, so "A-12b3" gives "123". Text without digits gives an empty
// string, which SeccionamentoSetText then pads to "0000".
QString Digitos(const QString& Texto)
{
    QString r;
    for (const QChar c : Texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

// The assignment the save starts from: the trip's latest one that is not cancelled, and the
// assignment of the same trip whose vehicle is the principal one of its newest companion record.
struct TUltimaEscala {
    // Zero means that the trip has no active assignment; the other fields then keep their initial
    // values as well.
    int Id = 0;
    int Veiculo_Id = 0;
    int ViagemItem_Id = 0;
    // Whether the latest assignment already has companion records; Gravar then has to ask which
    // vehicle goes on.
    bool TemAcompanhante = false;
    // Zero when no other active assignment of the trip has the companion's vehicle.
    int Auxiliar_Id = 0;
};

// Reads the situation before the save. Gravar must call it before posting, or the row being
// written could itself come back as the latest one.
TUltimaEscala UltimaEscala(SqlConnection& c, int Viagem_Id)
{
    TUltimaEscala r;
    // The inner query U picks the latest active assignment by stop row first and by Id second:
    // stop row 7 with Id 3 wins over stop row 5 with Id 9. The auxiliary subquery then takes the
    // vehicle of U's newest companion record and seeks another active assignment of the same trip
    // with that vehicle, in the same order. IFNULL turns a failed search into 0.
    auto q = KyOpenQuery(
        c,
        QStringLiteral("SELECT U.Id, U.Veiculo_Id, U.ViagemItem_Id,"
                       " EXISTS(SELECT 1 FROM ViagemVeiculoVeiculo WHERE ViagemVeiculo_Id = U.Id) AS TemAcompanhante,"
                       " IFNULL((SELECT Aux.Id FROM ViagemVeiculo AS Aux"
                       " JOIN ViagemItem AS AuxItem ON AuxItem.Id = Aux.ViagemItem_Id"
                       " WHERE AuxItem.Viagem_Id = :Viagem_Id AND Aux.Id <> U.Id"
                       " AND NOT EXISTS(SELECT 1 FROM ViagemVeiculoCancel WHERE ViagemVeiculo_Id = Aux.Id)"
                       " AND Aux.Veiculo_Id = (SELECT Acomp.Veiculo_Id FROM ViagemVeiculoVeiculo AS Acomp"
                       " WHERE Acomp.ViagemVeiculo_Id = U.Id ORDER BY Acomp.Id DESC LIMIT 1)"
                       " ORDER BY Aux.ViagemItem_Id DESC, Aux.Id DESC LIMIT 1), 0) AS Auxiliar_Id"
                       " FROM (SELECT ViagemVeiculo.Id, ViagemVeiculo.Veiculo_Id, ViagemVeiculo.ViagemItem_Id"
                       " FROM ViagemVeiculo JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id"
                       " WHERE ViagemItem.Viagem_Id = :Viagem_Id"
                       " AND NOT EXISTS(SELECT 1 FROM ViagemVeiculoCancel"
                       " WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)"
                       " ORDER BY ViagemVeiculo.ViagemItem_Id DESC, ViagemVeiculo.Id DESC LIMIT 1) AS U"),
        {{"Viagem_Id", Viagem_Id}});
    if (q->IsEmpty())
        return r;
    r.Id = q->FieldByName("Id").AsInteger();
    r.Veiculo_Id = q->FieldByName("Veiculo_Id").AsInteger();
    r.ViagemItem_Id = q->FieldByName("ViagemItem_Id").AsInteger();
    r.TemAcompanhante = q->FieldByName("TemAcompanhante").AsInteger() != 0;
    r.Auxiliar_Id = q->FieldByName("Auxiliar_Id").AsInteger();
    return r;
}

// Writes through the caller's connection, so the row belongs to the transaction that Gravar has
// open.
void InserirAcompanhante(SqlConnection& c, int ViagemVeiculo_Id, int Veiculo_Id)
{
    KyExecSQL(c, QStringLiteral("INSERT INTO ViagemVeiculoVeiculo(ViagemVeiculo_Id, Veiculo_Id) VALUES(:N, :V)"),
              {{"N", ViagemVeiculo_Id}, {"V", Veiculo_Id}});
}

// Which of the two vehicles goes on with the trip; cancelling aborts the save.
int VeiculoQueContinua(SqlConnection& c, int L, int Auxiliar)
{
    // Both parameters are assignment Ids, not vehicle Ids; the query goes through them to the
    // vehicles, newest assignment first.
    auto q = KyOpenQuery(c,
                         QStringLiteral("SELECT Veiculo.Id, Veiculo.Codigo, Veiculo.Placa, Veiculo.AnoChassi,"
                                        " Empresa.NomeUsual AS Empresa FROM ViagemVeiculo"
                                        " JOIN Veiculo ON Veiculo.Id = ViagemVeiculo.Veiculo_Id"
                                        " LEFT JOIN Pessoa AS Empresa ON Empresa.Id = Veiculo.Pessoa_Id_Empresa"
                                        " WHERE ViagemVeiculo.Id IN (:L, :A) ORDER BY ViagemVeiculo.Id DESC"),
                         {{"L", L}, {"A", Auxiliar}});
    // Hidden from the user but kept in the result, because it is the value returned at the end.
    q->FieldByName("Id").setVisible(false);
    struct TColuna {
        const char* Campo;
        const char* Rotulo;
        int Largura;
    };
    for (const TColuna& col : {TColuna{"Codigo", "Código", 10}, TColuna{"Placa", "Placa", 10},
                               TColuna{"AnoChassi", "Ano do chassi", 10}, TColuna{"Empresa", "Empresa", 20}}) {
        // The labels contain accented letters and so are decoded as UTF-8, while the field names
        // are plain ASCII.
        Field& f = q->FieldByName(QLatin1String(col.Campo));
        f.setDisplayLabel(QString::fromUtf8(col.Rotulo));
        f.setDisplayWidth(col.Largura);
    }
    // The query itself feeds the selection, and the return below reads its current row, so the
    // result depends on the cursor standing on the user's choice. Declining throws and leaves
    // Gravar before its commit.
    if (!MsgDadosSelecionar(q.get(), 400, 300, QStringLiteral("Veículo"),
                            QStringLiteral("Qual dos veículos abaixo deverá continuar na viagem?")))
        throw EAbort();
    return q->FieldByName("Id").AsInteger();
}

} // namespace viagemVeiculo

// The order matters: the datasets and their sources must exist before the page binds controls to
// them, and the database datasets are prepared once the page is complete.
TFViagemVeiculoDlg::TFViagemVeiculoDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FViagemVeiculoDlg"));
    setWindowTitle(QStringLiteral("Escala de veículo"));
    resize(640, 310);
    pagMestre->setTitle(QStringLiteral("Escala de veículo"));
    pagMestre->setSubtitle(QStringLiteral("Veículo escalado para a viagem a partir do seccionamento."));
    CriarDatasets();
    const TKyLayoutRow somenteLeitura = {.ReadOnly = true, .TabStop = false};
    // Each call copies the read-only base row and adds name, field and label. These fields are
    // filled by the code look-ups, so they take neither input nor a tab stop.
    const auto leitura = [&](const char* nome, const char* campo, const char* rotulo, int largura, bool ao_lado) {
        TKyLayoutRow r = somenteLeitura;
        r.Name = nome;
        r.Field = campo;
        r.Caption = rotulo;
        r.Width = largura;
        r.Beside = ao_lado;
        return r;
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Source = dtsEscala, .Rows = {
        {.Kind = ckGroup, .Name = "grpSeccionamento", .Caption = "  Seccionamento  ", .Rows = {
            {.Kind = ckComboEdit, .Name = "edtSeccionamento_Codigo", .Field = "Seccionamento_Codigo",
             .Caption = "Código", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtSeccionamento_CodigoButtonClick(); },
             .Into = &edtSeccionamento_Codigo},
            leitura("edtSeccionamento_Nome", "Seccionamento_Nome", "Nome", 0, true)}},
        {.Kind = ckGroup, .Name = "grpVeiculo", .Caption = "  Veículo  ", .Rows = {
            {.Kind = ckComboEdit, .Name = "edtVeiculo_Codigo", .Field = "Veiculo_Codigo", .Caption = "Código",
             .Width = 10, .OnButtonClick = [this](QObject*) { edtVeiculo_CodigoButtonClick(); },
             .Into = &edtVeiculo_Codigo},
            leitura("edtVeiculo_Placa", "Veiculo_Placa", "Placa", 10, true),
            leitura("edtVeiculo_AnoChassi", "Veiculo_AnoChassi", "Ano chassi", 6, true),
            leitura("edtVeiculo_QtdPoltronas", "Veiculo_QtdPoltronas", "Poltronas", 5, true),
            leitura("edtVeiculo_Empresa", "Veiculo_Empresa", "Empresa", 0, true)}},
        {.Kind = ckCheckBox, .Name = "chkTrocaVeiculo", .Field = "TrocaVeiculo", .Caption = "Troca de veículo",
         .Into = &chkTrocaVeiculo},
        {.Kind = ckGroup, .Name = "grpBaldeacao", .Caption = "  Dados da baldeação  ", .Rows = {
            {.Kind = ckComboEdit, .Name = "edtPessoa_Id_Autorizacao", .Field = "Pessoa_Id_Autorizacao",
             .Caption = "Autorizado por", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtPessoa_Id_AutorizacaoButtonClick(); }, .Source = dtsBaldeacao,
             .Into = &edtPessoa_Id_Autorizacao},
            {.Kind = ckEdit, .Name = "edtPessoa_Nome_Autorizacao", .Field = "Pessoa_Nome_Autorizacao",
             .Caption = "Nome", .Beside = true, .ReadOnly = true, .TabStop = false, .Source = dtsBaldeacao},
            {.Kind = ckDatePicker, .Name = "dtpDataOperacao", .Field = "DataOperacao", .Caption = "Data operação",
             .Width = 12, .Source = dtsBaldeacao},
            {.Kind = ckComboBox, .Name = "cbxEmTrecho", .Field = "EmTrecho", .Caption = "Na rodovia?", .Width = 8,
             .Beside = true, .Items = {"", "NÃO", "SIM"}, .Style = csDropDownList, .Source = dtsBaldeacao},
            {.Kind = ckNavigator, .Name = "navBaldeacaoItem",
             .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel}, .Source = dtsBaldeacaoItem},
            {.Kind = ckGrid, .Name = "grdBaldeacaoItem", .Caption = "Motivo baldeação", .Lines = 6,
             .Source = dtsBaldeacaoItem, .Into = &grdBaldeacaoItem}}, .Into = &grpBaldeacao}}});
    // clang-format on
    grdBaldeacaoItem->setCharCase(ecUpperCase);
    // Gives the reason column a search button inside the grid cell; the handler below answers it.
    grdBaldeacaoItem->SetButtonStyle(QStringLiteral("MotivoBaldeacao_Id"), cbsEllipsis);
    // The handler catches everything itself, because Qt does not support exceptions travelling out
    // through its event handling.
    grdBaldeacaoItem->OnEditButtonClick = [this](TDBGrid&) {
        try {
            grdBaldeacaoItemEditButtonClick();
        } catch (...) {
            HandleControlException();
        }
    };
    // The transshipment group starts hidden; AtualizarTroca shows it and enlarges the dialog when
    // a change of vehicle is marked.
    grpBaldeacao->setVisible(false);
    Preparar();
}

// Creates the three in-memory datasets and hangs the rules on their fields: typed codes are
// resolved in OnSetText, and the limit of one reason is kept by the dataset events. Nothing here
// touches the database until a code is typed.
void TFViagemVeiculoDlg::CriarDatasets()
{
    using namespace viagemVeiculo;
    // The pointers are taken by reference so that the lambda fills the members themselves; dataset
    // and source are both owned by the dialog.
    const auto fonte = [this](TKyClientDataSet*& cds, TKyDataSource*& dts, const char* nome) {
        cds = new TKyClientDataSet(this);
        cds->setObjectName(QLatin1String(nome));
        dts = new TKyDataSource(this);
        dts->setDataSet(cds);
    };
    fonte(cdsEscala, dtsEscala, "cdsEscala");
    fonte(cdsBaldeacao, dtsBaldeacao, "cdsBaldeacao");
    fonte(cdsBaldeacaoItem, dtsBaldeacaoItem, "cdsBaldeacaoItem");
    // The hidden columns carry the Ids that are saved, and the visible ones the codes and
    // descriptions the user recognises. Both have to be set together, which is why the setters
    // below write whole groups of fields.
    cdsEscala->Criar({{"ViagemVeiculo_Id", ftInteger, 0, nullptr, 0, coOculto},
                      {"Seccionamento_Codigo", ftString, 4, "Seccionamento"},
                      {"ViagemItem_Id", ftInteger, 0, "Seccionamento", 0, coOculto},
                      {"Seccionamento_Nome", ftString, 50, "Nome"},
                      {"Veiculo_Codigo", ftString, 10, "Veículo"},
                      {"Veiculo_Id", ftInteger, 0, "Veículo", 0, coOculto},
                      {"Veiculo_IDVIX", ftInteger, 0, nullptr, 0, coOculto},
                      {"Veiculo_Placa", ftString, 10, "Placa"},
                      {"Veiculo_AnoChassi", ftString, 5, "Ano chassi"},
                      {"Veiculo_QtdPoltronas", ftInteger, 0, "Poltronas"},
                      {"Veiculo_Empresa", ftString, 15, "Empresa"},
                      {"Veiculo_Terceirizado", ftInteger, 0, nullptr, 0, coOculto},
                      {"TrocaVeiculo", ftInteger, 0, "Troca de veículo"}});
    // The Ids are required beside their codes, so a code without a resolved stop or vehicle does
    // not get through posting.
    for (const char* f : {"Seccionamento_Codigo", "ViagemItem_Id", "Veiculo_Codigo", "Veiculo_Id"})
        cdsEscala->FieldByName(f).setRequired(true);
    cdsEscala->FieldByName("Seccionamento_Codigo").OnSetText = [this](Field&, const QString& t) {
        SeccionamentoSetText(t);
    };
    // The whole group of vehicle fields is handed over by name, so renaming a column of cdsEscala
    // means changing it here too.
    cdsEscala->FieldByName("Veiculo_Codigo").OnSetText = [this](Field&, const QString& t) {
        GetEvento().VeiculoIDVIXSetText(*cdsEscala, QStringLiteral("Veiculo_Id"), QStringLiteral("Veiculo_IDVIX"),
                                        QStringLiteral("Veiculo_Codigo"), QStringLiteral("Veiculo_Placa"),
                                        QStringLiteral("Veiculo_AnoChassi"), QStringLiteral("Veiculo_QtdPoltronas"),
                                        QStringLiteral("Veiculo_Empresa"), QStringLiteral("Veiculo_Terceirizado"), t,
                                        SFiltroVeiculo);
    };
    // Reacts to the checkbox and to values set by code alike; the guard in AtualizarTroca stops it
    // from entering itself again.
    cdsEscala->FieldByName("TrocaVeiculo").OnChange = [this](Field&) { AtualizarTroca(); };

    cdsBaldeacao->Criar({{"Baldeacao_Id", ftInteger, 0, nullptr, 0, coOculto},
                         {"Pessoa_Id_Autorizacao", ftInteger, 0, "Pessoa"},
                         {"EmTrecho", ftString, 3, "Na rodovia?"},
                         {"Pessoa_Nome_Autorizacao", ftString, 50, "Autorizado por"},
                         {"DataOperacao", ftDate, 0, "Data operação"}});
    // Typing a person's Id fetches the name. The two fields are kept in step: blank text clears
    // both, and an unknown Id raises before either is changed.
    cdsBaldeacao->FieldByName("Pessoa_Id_Autorizacao").OnSetText = [this](Field& f, const QString& t) {
        Field& nome = cdsBaldeacao->FieldByName("Pessoa_Nome_Autorizacao");
        if (t.trimmed().isEmpty()) {
            f.Clear();
            nome.Clear();
            return;
        }
        // Text that is not a whole number converts to 0 and is then looked up, and reported, as 0.
        const int id = t.trimmed().toInt();
        const Variant n =
            KyScalar(DM->Connection, QStringLiteral("SELECT Nome FROM Pessoa WHERE Id = :Id"), {{"Id", id}});
        if (n.isNullOrUnassigned())
            RaiseErrorFmt(QStringLiteral("Pessoa não cadastrada ou indisponível: %d"), {id});
        f.setAsInteger(id);
        nome.setValue(n);
    };

    cdsBaldeacaoItem->Criar({{"BaldeacaoItem_Id", ftInteger, 0, nullptr, 0, coOculto},
                             {"MotivoBaldeacao_Id", ftInteger, 0, "Código", 8},
                             {"MotivoBaldeacao_Descricao", ftString, 100, "Motivo baldeação", 40, coSomenteLeitura},
                             {"Obs", ftString, 100, "Observação", 30}});
    // The reason and its remark are both needed to post a row.
    cdsBaldeacaoItem->FieldByName("MotivoBaldeacao_Id").setRequired(true);
    cdsBaldeacaoItem->FieldByName("Obs").setRequired(true);
    // Works like the authorising person's field, but accepts only reasons that are still active,
    // so a retired reason cannot be typed into a new transshipment.
    cdsBaldeacaoItem->FieldByName("MotivoBaldeacao_Id").OnSetText = [this](Field& f, const QString& t) {
        Field& descricao = cdsBaldeacaoItem->FieldByName("MotivoBaldeacao_Descricao");
        if (t.trimmed().isEmpty()) {
            f.Clear();
            // The description column is declared read-only, so it is written through ForceValue
            // and not by an ordinary assignment.
            cdsBaldeacaoItem->ForceValue(QStringLiteral("MotivoBaldeacao_Descricao"), Variant::null());
            return;
        }
        const int id = t.trimmed().toInt();
        const Variant d = KyScalar(DM->Connection,
                                   QStringLiteral("SELECT Descricao FROM MotivoBaldeacao WHERE Id = :Id AND Ativo = 1"),
                                   {{"Id", id}});
        if (d.isNullOrUnassigned())
            RaiseErrorFmt(QStringLiteral("Motivo da baldeação não cadastrado ou indisponível: %d"), {id});
        f.setAsInteger(id);
        cdsBaldeacaoItem->ForceValue(descricao.FieldName(), d);
    };
    // One reason per transshipment in this dialog; the technical team adds the others.
    cdsBaldeacaoItem->BeforeInsert = [this](DataSet&) {
        // Refuses a new row once a reason has been posted or while one exists. Replacing the
        // reason remains possible by editing or deleting the present row.
        if (FDadosCarregado || !cdsBaldeacaoItem->IsEmpty())
            RaiseError(QStringLiteral("Este registro esta bloqueado!\rSó é possível registrar um único motivo para "
                                      "esta baldeação."));
    };
    cdsBaldeacaoItem->BeforePost = [this](DataSet&) { UpperCaseFields(*cdsBaldeacaoItem); };
    cdsBaldeacaoItem->AfterPost = [this](DataSet&) { FDadosCarregado = true; };
    // Deleting the last row lifts the block, so another reason can be inserted; while rows remain
    // it stays in force.
    cdsBaldeacaoItem->AfterDelete = [this](DataSet&) { FDadosCarregado = !cdsBaldeacaoItem->IsEmpty(); };

    // Leaves one row open for input, giving the bound controls a record to work on. It comes after
    // the events are attached, so they already apply to this row.
    cdsEscala->Append();
}

// Describes the two tables that Gravar writes to and opens them empty: the filter asks for a null
// key, which matches no stored row. Gravar later replaces the filter with the Id it needs.
void TFViagemVeiculoDlg::Preparar()
{
    const TKyMetaFieldFlags escrito = ffInsert | ffModify | ffHistory | ffRequired;
    dsBaldeacao = new TKyZDataSet(this);
    dsBaldeacao->setObjectName(QStringLiteral("dsBaldeacao"));
    dsBaldeacao->setConnection(&DM->Connection);
    // clang-format off
    dsBaldeacao->Metadata().Describe({.TableName = "Baldeacao", .Filter = "Baldeacao.Id IS NULL"}, {
        {.FieldName = "Id", .Origin = "Baldeacao.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ViagemVeiculo_Id", .Origin = "Baldeacao.ViagemVeiculo_Id", .DataType = ftInteger,
         .Flags = escrito},
        {.FieldName = "Pessoa_Id_Autorizacao", .Origin = "Baldeacao.Pessoa_Id_Autorizacao", .DataType = ftInteger,
         .Flags = escrito},
        {.FieldName = "DataOperacao", .Origin = "Baldeacao.DataOperacao", .DataType = ftDate, .Flags = escrito},
        {.FieldName = "EmTrecho", .Origin = "Baldeacao.EmTrecho", .DataType = ftInteger, .DefaultValue = 0,
         .Flags = escrito},
    });
    dsBaldeacaoItem = new TKyZDataSet(this);
    dsBaldeacaoItem->setObjectName(QStringLiteral("dsBaldeacaoItem"));
    dsBaldeacaoItem->setConnection(&DM->Connection);
    // PreAvaliacao defaults to 1 and lacks the modify flag: rows inserted here are marked as
    // pre-evaluation, and editing one is not meant to change the mark. CarregarEscala and Gravar
    // use it to select the rows this dialog handles.
    dsBaldeacaoItem->Metadata().Describe({.TableName = "BaldeacaoItem", .Filter = "BaldeacaoItem.Id IS NULL"}, {
        {.FieldName = "Id", .Origin = "BaldeacaoItem.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Baldeacao_Id", .Origin = "BaldeacaoItem.Baldeacao_Id", .DataType = ftInteger,
         .Flags = escrito},
        {.FieldName = "MotivoBaldeacao_Id", .Origin = "BaldeacaoItem.MotivoBaldeacao_Id", .DataType = ftInteger,
         .Flags = escrito},
        {.FieldName = "Obs", .Origin = "BaldeacaoItem.Obs", .DataType = ftString, .Size = 100,
         .Flags = ffInsert | ffModify | ffHistory},
        {.FieldName = "PreAvaliacao", .Origin = "BaldeacaoItem.PreAvaliacao", .DataType = ftInteger, .DefaultValue = 1,
         .Flags = ffInsert | ffHistory},
    });
    // clang-format on
    dsBaldeacao->Open();
    dsBaldeacaoItem->Open();
}

// Proposes the stop from which the dialog was opened; a blank code leaves the choice to the user.
// Unlike PreencherParada it makes no decision about a change of vehicle and runs no query.
void TFViagemVeiculoDlg::DefinirParada(const QString& ViagemItem_Id, const QString& Codigo, const QString& Nome)
{
    if (Codigo.trimmed().isEmpty())
        return;
    cdsEscala->EnsureEditing();
    cdsEscala->ForceValue(QStringLiteral("ViagemItem_Id"), ViagemItem_Id.toInt());
    cdsEscala->ForceValue(QStringLiteral("Seccionamento_Codigo"), Codigo);
    cdsEscala->ForceValue(QStringLiteral("Seccionamento_Nome"), Nome);
}

// Counts the trip's assignments without a cancellation record, querying afresh each time. It needs
// the scale to be set. Zero means the trip is about to get its first vehicle, so there is none to
// replace.
int TFViagemVeiculoDlg::QtdVeiculosAtivos() const
{
    return KyScalar(DM->Connection,
                    QStringLiteral(
                        "SELECT COUNT(*) FROM ViagemVeiculo"
                        " JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id"
                        " WHERE ViagemItem.Viagem_Id = :Viagem_Id AND NOT EXISTS(SELECT 1"
                        " FROM ViagemVeiculoCancel WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)"),
                    {{"Viagem_Id", FEscala->Viagem_Id()}})
        .toInt();
}

// Fills the in-memory datasets from the current row of the scale's dataset, so the caller must
// have positioned it. It has to run before the dialog is shown, because FormShow reads the editing
// flag set here.
void TFViagemVeiculoDlg::CarregarEscala()
{
    FAlterandoDados = true;
    TKyZDataSet& vv = FEscala->ViagemVeiculo();
    cdsEscala->EnsureEditing();
    // Each pair is destination, then origin. The names agree except for the seat count, which is
    // Veiculo_QtdPoltronas here and Veiculo_QtdPoltrona in the scale; Gravar has the same pair
    // reversed.
    for (const auto& [destino, origem] :
         {std::pair{"ViagemVeiculo_Id", "Id"}, std::pair{"ViagemItem_Id", "ViagemItem_Id"},
          std::pair{"Seccionamento_Codigo", "Seccionamento_Codigo"},
          std::pair{"Seccionamento_Nome", "Seccionamento_Nome"}, std::pair{"Veiculo_Codigo", "Veiculo_Codigo"},
          std::pair{"Veiculo_Id", "Veiculo_Id"}, std::pair{"Veiculo_IDVIX", "Veiculo_IDVIX"},
          std::pair{"Veiculo_Placa", "Veiculo_Placa"}, std::pair{"Veiculo_AnoChassi", "Veiculo_AnoChassi"},
          std::pair{"Veiculo_QtdPoltronas", "Veiculo_QtdPoltrona"}, std::pair{"Veiculo_Empresa", "Veiculo_Empresa"},
          std::pair{"Veiculo_Terceirizado", "Veiculo_Terceirizado"}, std::pair{"TrocaVeiculo", "TrocaVeiculo"}})
        cdsEscala->ForceValue(QLatin1String(destino), vv.FieldByName(QLatin1String(origem)).Value());
    if (vv.FieldByName(QStringLiteral("TrocaVeiculo")).AsInteger() != 1)
        return;
    // Takes the oldest transshipment of the assignment. EmTrecho is turned from a number into SIM
    // or NÃO so that it matches the items of the combo box; Gravar converts it back.
    auto b =
        KyOpenQuery(DM->Connection,
                    QStringLiteral("SELECT Baldeacao.Id, Baldeacao.DataOperacao, Baldeacao.Pessoa_Id_Autorizacao,"
                                   " IF(Baldeacao.EmTrecho = 1, 'SIM', 'NÃO') AS EmTrecho, Pessoa.Nome"
                                   " FROM Baldeacao LEFT JOIN Pessoa ON Pessoa.Id = Baldeacao.Pessoa_Id_Autorizacao"
                                   " WHERE Baldeacao.ViagemVeiculo_Id = :Id ORDER BY Baldeacao.Id LIMIT 1"),
                    {{"Id", vv.FieldByName(QStringLiteral("Id")).AsInteger()}});
    if (b->IsEmpty())
        return;
    const int baldeacao = b->FieldByName("Id").AsInteger();
    // The record may already be open for input, because marking a change of vehicle makes
    // AtualizarTroca append one. Only a dataset that is not being edited is appended to or put in
    // edit mode.
    if (!cdsBaldeacao->IsEditing()) {
        if (cdsBaldeacao->IsEmpty())
            cdsBaldeacao->Append();
        else
            cdsBaldeacao->Edit();
    }
    // Keeping the Id is what makes Gravar update this transshipment instead of inserting a second
    // one.
    cdsBaldeacao->ForceValue(QStringLiteral("Baldeacao_Id"), baldeacao);
    cdsBaldeacao->ForceValue(QStringLiteral("DataOperacao"), b->FieldByName("DataOperacao").Value());
    cdsBaldeacao->ForceValue(QStringLiteral("Pessoa_Id_Autorizacao"), b->FieldByName("Pessoa_Id_Autorizacao").Value());
    cdsBaldeacao->ForceValue(QStringLiteral("EmTrecho"), b->FieldByName("EmTrecho").Value());
    cdsBaldeacao->ForceValue(QStringLiteral("Pessoa_Nome_Autorizacao"), b->FieldByName("Nome").Value());
    // Only pre-evaluation reasons are loaded; others of the same transshipment are neither shown
    // nor touched by the save.
    auto itens =
        KyOpenQuery(DM->Connection,
                    QStringLiteral("SELECT BaldeacaoItem.Id, BaldeacaoItem.MotivoBaldeacao_Id,"
                                   " MotivoBaldeacao.Descricao, BaldeacaoItem.Obs FROM BaldeacaoItem"
                                   " LEFT JOIN MotivoBaldeacao ON MotivoBaldeacao.Id = BaldeacaoItem.MotivoBaldeacao_Id"
                                   " WHERE BaldeacaoItem.Baldeacao_Id = :B AND BaldeacaoItem.PreAvaliacao = 1"
                                   " ORDER BY BaldeacaoItem.Id"),
                    {{"B", baldeacao}});
    // The one-reason rule is lifted while loading. AfterPost sets FDadosCarregado after the first
    // row, so with the rule in place the second Append would raise.
    auto regra = std::exchange(cdsBaldeacaoItem->BeforeInsert, nullptr);
    // Puts the rule back on leaving the method, also when a row fails to load.
    const auto religar = qScopeGuard([&]() noexcept { cdsBaldeacaoItem->BeforeInsert = std::move(regra); });
    for (; !itens->Eof(); itens->Next()) {
        cdsBaldeacaoItem->Append();
        cdsBaldeacaoItem->ForceValue(QStringLiteral("BaldeacaoItem_Id"), itens->FieldByName("Id").Value());
        cdsBaldeacaoItem->ForceValue(QStringLiteral("MotivoBaldeacao_Id"),
                                     itens->FieldByName("MotivoBaldeacao_Id").Value());
        cdsBaldeacaoItem->ForceValue(QStringLiteral("MotivoBaldeacao_Descricao"),
                                     itens->FieldByName("Descricao").Value());
        cdsBaldeacaoItem->ForceValue(QStringLiteral("Obs"), itens->FieldByName("Obs").Value());
        cdsBaldeacaoItem->Post();
    }
    cdsBaldeacaoItem->First();
    // Settles the flag for the user's own input: with a reason loaded further inserts are refused,
    // with none the first is still allowed.
    FDadosCarregado = !cdsBaldeacaoItem->IsEmpty();
}

// Fixes the initial state of the controls once the scale, any preset stop and any loaded
// assignment are in place.
void TFViagemVeiculoDlg::FormShow()
{
    TFBaseDlg::FormShow();
    cdsEscala->EnsureEditing();
    Field& troca = cdsEscala->FieldByName("TrocaVeiculo");
    // A new assignment starts explicitly as no change of vehicle; a value that was loaded or set
    // earlier is kept.
    if (troca.IsNull())
        cdsEscala->ForceValue(troca.FieldName(), 0);
    chkTrocaVeiculo->setEnabled(true);
    TKyZDataSet& vv = FEscala->ViagemVeiculo();
    // The dataset is tested for being open and having rows before the field is read, because the
    // trip may still have no assignment.
    const bool atualTroca =
        vv.Active() && !vv.IsEmpty() && vv.FieldByName(QStringLiteral("TrocaVeiculo")).AsInteger() == 1;
    // The choice is taken away when there is no vehicle to replace, when the scale's current row
    // is already a change, or when the caller blocked it for the trip's only vehicle.
    if (QtdVeiculosAtivos() == 0 || atualTroca || TrocaBloqueada)
        chkTrocaVeiculo->setEnabled(false);
    // When editing, stop and vehicle are fixed: the fields are disabled, lose their search buttons
    // and take no focus. The transshipment data are what stays open to change.
    if (FAlterandoDados) {
        for (TKyDBComboEdit* e : {edtSeccionamento_Codigo, edtVeiculo_Codigo}) {
            e->setEnabled(false);
            e->setButtonVisible(false);
            e->setFocusPolicy(Qt::NoFocus);
        }
    }
    // Brings the group's visibility, the required fields and the height in line with the value
    // settled above, even if no change event has fired.
    AtualizarTroca();
}

// Resolves a typed stop code within the trip. Blank text clears Id, code and name together, so no
// Id is left behind without its code.
void TFViagemVeiculoDlg::SeccionamentoSetText(const QString& Text)
{
    if (Text.trimmed().isEmpty()) {
        for (const char* f : {"ViagemItem_Id", "Seccionamento_Codigo", "Seccionamento_Nome"})
            cdsEscala->ForceValue(QLatin1String(f), Variant::null());
        return;
    }
    // The digits are padded to four places: "12" becomes "0012". Longer input is not cut, so
    // "12345" stays whole.
    const QString codigo = viagemVeiculo::Digitos(Text).rightJustified(4, QLatin1Char('0'));
    // The stop must belong to this trip. If the same section occurs more than once, the row with
    // the smallest TempoTotal is taken.
    auto q = KyOpenQuery(DM->Connection,
                         QStringLiteral("SELECT ViagemItem.Id, Seccionamento.Nome FROM ViagemItem"
                                        " JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id"
                                        " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                                        " WHERE ViagemItem.Viagem_Id = :Viagem_Id AND Seccionamento.Codigo = :Codigo"
                                        " ORDER BY ViagemItem.TempoTotal LIMIT 1"),
                         {{"Viagem_Id", FEscala->Viagem_Id()}, {"Codigo", codigo}});
    // Raising here comes before any field is written, so the previous stop stays complete.
    if (q->IsEmpty())
        RaiseErrorFmt(QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"), {codigo});
    PreencherParada(q->FieldByName("Id").AsInteger(), codigo, q->FieldByName("Nome").AsString());
}

// Common end of the typed and the searched stop. After storing the three fields it decides again
// about the change of vehicle, because that depends on the stop.
void TFViagemVeiculoDlg::PreencherParada(int ViagemItem_Id, const QString& Codigo, const QString& Nome)
{
    cdsEscala->EnsureEditing();
    cdsEscala->ForceValue(QStringLiteral("ViagemItem_Id"), ViagemItem_Id);
    cdsEscala->ForceValue(QStringLiteral("Seccionamento_Codigo"), Codigo);
    cdsEscala->ForceValue(QStringLiteral("Seccionamento_Nome"), Nome);
    AplicarTrocaVeiculo();
}

// Derives the change of vehicle from the stop. With no active vehicle nothing is replaced and the
// value is left alone.
void TFViagemVeiculoDlg::AplicarTrocaVeiculo()
{
    if (QtdVeiculosAtivos() == 0)
        return;
    const bool origem = cdsEscala->FieldByName("Seccionamento_Codigo").AsString() == FEscala->SeccOrigem_Codigo();
    // At the trip's origin, with the checkbox still enabled, the value goes to 0 and the user may
    // mark it. Otherwise it is forced to 1 and the checkbox is locked: a trip that already has a
    // vehicle and gets one at a later stop counts as a change.
    if (origem && chkTrocaVeiculo->isEnabled()) {
        cdsEscala->ForceValue(QStringLiteral("TrocaVeiculo"), 0);
    } else {
        cdsEscala->ForceValue(QStringLiteral("TrocaVeiculo"), 1);
        chkTrocaVeiculo->setEnabled(false);
    }
    AtualizarTroca();
}

void TFViagemVeiculoDlg::AtualizarTroca()
{
    // Setting values can fire the OnChange that calls this method, so a nested call returns at
    // once. The rollback object below resets the flag on leaving, even by an exception.
    if (FAtualizando)
        return;
    const QScopedValueRollback<bool> guarda(FAtualizando, true);
    const bool troca = cdsEscala->FieldByName("TrocaVeiculo").AsInteger() == 1;
    // Verificar and Gravar read this copy to decide whether the transshipment is checked and
    // written.
    FBaldeacao = troca;
    // The fields are required only during a change of vehicle; otherwise an unused, blank
    // transshipment record could block the save.
    for (const char* f : {"Pessoa_Id_Autorizacao", "Pessoa_Nome_Autorizacao", "DataOperacao"})
        cdsBaldeacao->FieldByName(f).setRequired(troca);
    // The group's controls need an open record as soon as they appear: an existing one is edited,
    // otherwise one is appended.
    if (troca && !cdsBaldeacao->IsEditing()) {
        if (cdsBaldeacao->IsEmpty())
            cdsBaldeacao->Append();
        else
            cdsBaldeacao->Edit();
    }
    grpBaldeacao->setVisible(troca);
    // Once shown the dialog keeps a fixed size: the height changes with the group.
    const int altura = troca ? 555 : 310;
    // Equal minimum and maximum heights mean a fixed size, which resize() cannot alter, so the
    // fixed height itself is replaced. Before that an ordinary resize is enough.
    if (minimumHeight() == maximumHeight())
        setFixedHeight(altura);
    else
        resize(width(), altura);
}

// The search is limited to the stops of this trip, and a chosen one takes the same path as a typed
// code. Cancelling changes nothing.
void TFViagemVeiculoDlg::edtSeccionamento_CodigoButtonClick()
{
    TViagemItem item;
    if (!GetBusca().ViagemItem(item, FEscala->Viagem_Id()))
        return;
    PreencherParada(item.Id, item.Seccionamento.Codigo, item.Seccionamento.Nome);
}

// Fills the same group of fields as the typed code does. They are forced together, so Id, code and
// descriptions stay those of one vehicle.
void TFViagemVeiculoDlg::edtVeiculo_CodigoButtonClick()
{
    TVeiculo v;
    if (!GetBusca().Veiculo(v, QStringLiteral("Veiculo.Situacao = 'Normal'"), false))
        return;
    cdsEscala->EnsureEditing();
    cdsEscala->ForceValue(QStringLiteral("Veiculo_Id"), v.Id);
    // A zero IDVIX is stored as null, so that a missing number is not saved as a real 0.
    cdsEscala->ForceValue(QStringLiteral("Veiculo_IDVIX"), v.IDVIX ? Variant(v.IDVIX) : Variant::null());
    cdsEscala->ForceValue(QStringLiteral("Veiculo_Codigo"), v.Codigo);
    cdsEscala->ForceValue(QStringLiteral("Veiculo_Placa"), v.Placa);
    cdsEscala->ForceValue(QStringLiteral("Veiculo_AnoChassi"), QString::number(v.AnoChassi));
    cdsEscala->ForceValue(QStringLiteral("Veiculo_QtdPoltronas"), v.Poltronas);
    cdsEscala->ForceValue(QStringLiteral("Veiculo_Empresa"), v.Empresa_NomeUsual);
    cdsEscala->ForceValue(QStringLiteral("Veiculo_Terceirizado"), v.Terceirizado);
}

void TFViagemVeiculoDlg::edtPessoa_Id_AutorizacaoButtonClick()
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, false))
        return;
    cdsBaldeacao->EnsureEditing();
    cdsBaldeacao->ForceValue(QStringLiteral("Pessoa_Id_Autorizacao"), p.Id);
    cdsBaldeacao->ForceValue(QStringLiteral("Pessoa_Nome_Autorizacao"), p.Nome);
}

// Serves the button of the reason column only; with another column selected it does nothing.
void TFViagemVeiculoDlg::grdBaldeacaoItemEditButtonClick()
{
    if (grdBaldeacaoItem->SelectedField() != cdsBaldeacaoItem->FindField("MotivoBaldeacao_Id"))
        return;
    TMotivoBaldeacao m;
    if (!GetBusca().MotivoBaldeacao(m, false))
        return;
    // An empty grid gets its first row here. With a row present, EnsureEditing below opens that
    // row instead, so choosing again replaces the reason without meeting the block on inserts.
    if (cdsBaldeacaoItem->IsEmpty() && !cdsBaldeacaoItem->IsEditing())
        cdsBaldeacaoItem->Append();
    cdsBaldeacaoItem->EnsureEditing();
    cdsBaldeacaoItem->ForceValue(QStringLiteral("MotivoBaldeacao_Id"), m.Id);
    cdsBaldeacaoItem->ForceValue(QStringLiteral("MotivoBaldeacao_Descricao"), m.Descricao);
}

// Posts what is still being typed and then checks what the required flags do not cover. Gravar
// depends on this, since it reads the posted values.
void TFViagemVeiculoDlg::Verificar()
{
    // Posting is also what applies the required-field rules and the upper-casing of the reasons.
    for (TKyClientDataSet* cds : {cdsEscala, cdsBaldeacao, cdsBaldeacaoItem})
        if (cds->IsEditing())
            cds->Post();
    if (!FBaldeacao)
        return;
    // A required field speaks only for a row that exists, so having no reason at all needs its own
    // test.
    if (cdsBaldeacaoItem->IsEmpty())
        RaiseFieldErrorFmt(&cdsBaldeacaoItem->FieldByName("MotivoBaldeacao_Id"), viagemVeiculo::SMsgEmBranco,
                           {QStringLiteral("Motivo baldeação")});
    // EmTrecho is not among the fields that AtualizarTroca marks as required, and the combo box
    // offers a blank item, so it is tested here.
    if (cdsBaldeacao->IsEmpty() || cdsBaldeacao->FieldByName("EmTrecho").AsString().trimmed().isEmpty())
        RaiseFieldErrorFmt(&cdsBaldeacao->FieldByName("EmTrecho"), viagemVeiculo::SMsgEmBranco,
                           {QStringLiteral("Na rodovia")});
}

// Writes the assignment, then its transshipment with the reasons, then the companion vehicles, in
// one transaction. The order follows the keys: each step needs the Id produced by the one before.
void TFViagemVeiculoDlg::Gravar()
{
    using namespace viagemVeiculo;
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema grava os dados..."));
    TKyZDataSet& vv = FEscala->ViagemVeiculo();
    // The transaction is opened on the connection of the scale's own dataset, so that posting
    // through that dataset falls inside it.
    SqlConnection& c = *vv.Connection();
    const QString filtro = vv.Metadata().Filter();
    // The scale's dataset goes back to its own filter, whatever became of the save.
    const auto reabrir = qScopeGuard([&] {
        // A pending edit is dropped first, because after a failure the dataset may still be in the
        // middle of one when its filter is restored.
        vv.Cancel();
        vv.Metadata().setFilter(filtro);
        vv.ReOpen();
    });
    // Declared after the reopening guard and therefore destroyed before it: the scale is read
    // again only when the transaction is over. An exception on the way leaves without reaching a
    // commit.
    SqlTransaction tx(c);
    const TUltimaEscala L = UltimaEscala(c, FEscala->Viagem_Id());

    // A new assignment has no Id, which reads as 0; the filter then finds no row and one is
    // appended. Editing assignment 57 filters on 57 and changes that row.
    const int id = cdsEscala->FieldByName("ViagemVeiculo_Id").AsInteger();
    vv.Metadata().setFilter(QStringLiteral("ViagemVeiculo.Id = %1 AND ViagemVeiculoCancel.DataCancel IS NULL").arg(id));
    vv.ReOpen();
    if (vv.IsEmpty())
        vv.Append();
    else
        vv.Edit();
    // The reverse of the copy in CarregarEscala. Columns the scale's dataset does not have are
    // passed over.
    for (const auto& [destino, origem] :
         {std::pair{"ViagemItem_Id", "ViagemItem_Id"}, std::pair{"Seccionamento_Codigo", "Seccionamento_Codigo"},
          std::pair{"Seccionamento_Nome", "Seccionamento_Nome"}, std::pair{"Veiculo_Id", "Veiculo_Id"},
          std::pair{"Veiculo_IDVIX", "Veiculo_IDVIX"}, std::pair{"Veiculo_Codigo", "Veiculo_Codigo"},
          std::pair{"Veiculo_Placa", "Veiculo_Placa"}, std::pair{"Veiculo_AnoChassi", "Veiculo_AnoChassi"},
          std::pair{"Veiculo_QtdPoltrona", "Veiculo_QtdPoltronas"}, std::pair{"Veiculo_Empresa", "Veiculo_Empresa"},
          std::pair{"Veiculo_Terceirizado", "Veiculo_Terceirizado"}, std::pair{"TrocaVeiculo", "TrocaVeiculo"}})
        if (vv.FindField(QLatin1String(destino)))
            vv.ForceValue(QLatin1String(destino), cdsEscala->FieldByName(QLatin1String(origem)).Value());
    vv.Post();
    // Read only after posting, when a new row has its key. The transshipment and the companion
    // records refer to it.
    const int N = vv.FieldByName(QStringLiteral("Id")).AsInteger();
    const int itemN = cdsEscala->FieldByName("ViagemItem_Id").AsInteger();

    if (FBaldeacao) {
        // The same approach as for the assignment: a loaded transshipment is found by its Id and
        // edited, a new one matches nothing and is appended.
        dsBaldeacao->Metadata().setFilter(
            QStringLiteral("Baldeacao.Id = %1").arg(cdsBaldeacao->FieldByName("Baldeacao_Id").AsInteger()));
        dsBaldeacao->ReOpen();
        if (dsBaldeacao->IsEmpty())
            dsBaldeacao->Append();
        else
            dsBaldeacao->Edit();
        dsBaldeacao->ForceValue(QStringLiteral("ViagemVeiculo_Id"), N);
        dsBaldeacao->ForceValue(QStringLiteral("Pessoa_Id_Autorizacao"),
                                cdsBaldeacao->FieldByName("Pessoa_Id_Autorizacao").Value());
        // Back from text to number: SIM is stored as 1, NÃO as 0.
        dsBaldeacao->ForceValue(QStringLiteral("EmTrecho"),
                                cdsBaldeacao->FieldByName("EmTrecho").AsString() == QStringLiteral("SIM") ? 1 : 0);
        dsBaldeacao->ForceValue(QStringLiteral("DataOperacao"), cdsBaldeacao->FieldByName("DataOperacao").Value());
        dsBaldeacao->Post();
        const int baldeacao = dsBaldeacao->FieldByName(QStringLiteral("Id")).AsInteger();

        // Ids of the reasons that came from the database and are still in the grid. New rows have
        // no Id yet, read as 0, and are left out.
        QList<int> mantidos;
        for (cdsBaldeacaoItem->First(); !cdsBaldeacaoItem->Eof(); cdsBaldeacaoItem->Next())
            if (const int i = cdsBaldeacaoItem->FieldByName("BaldeacaoItem_Id").AsInteger())
                mantidos << i;
        // The pre-evaluation reasons the user removed go through the dataset, with their audit rows.
        dsBaldeacaoItem->Metadata().setFilter(
            QStringLiteral("BaldeacaoItem.Baldeacao_Id = %1 AND BaldeacaoItem.PreAvaliacao = 1").arg(baldeacao));
        dsBaldeacaoItem->ReOpen();
        // The loop header has no step because Delete already brings the next row under the cursor;
        // moving on as well would skip one. With stored reasons 4 and 5 and only 5 kept, 4 is
        // deleted and then 5 is passed over.
        for (dsBaldeacaoItem->First(); !dsBaldeacaoItem->Eof();) {
            if (mantidos.contains(dsBaldeacaoItem->FieldByName(QStringLiteral("Id")).AsInteger()))
                dsBaldeacaoItem->Next();
            else
                dsBaldeacaoItem->Delete();
        }
        // The second pass writes the grid's rows one at a time, each through its own filter: a
        // known Id is edited, a new row is appended with PreAvaliacao at its default. Running
        // after the deletions, it cannot have its new rows removed by them.
        for (cdsBaldeacaoItem->First(); !cdsBaldeacaoItem->Eof(); cdsBaldeacaoItem->Next()) {
            dsBaldeacaoItem->Metadata().setFilter(
                QStringLiteral("BaldeacaoItem.Id = %1")
                    .arg(cdsBaldeacaoItem->FieldByName("BaldeacaoItem_Id").AsInteger()));
            dsBaldeacaoItem->ReOpen();
            if (dsBaldeacaoItem->IsEmpty())
                dsBaldeacaoItem->Append();
            else
                dsBaldeacaoItem->Edit();
            dsBaldeacaoItem->ForceValue(QStringLiteral("Baldeacao_Id"), baldeacao);
            dsBaldeacaoItem->ForceValue(QStringLiteral("MotivoBaldeacao_Id"),
                                        cdsBaldeacaoItem->FieldByName("MotivoBaldeacao_Id").Value());
            dsBaldeacaoItem->ForceValue(QStringLiteral("Obs"), cdsBaldeacaoItem->FieldByName("Obs").Value());
            dsBaldeacaoItem->Post();
        }
    }

    // True when the trip already had an assignment and this one starts at the same stop: previous
    // stop row 41 and new 41 match, 41 and 42 do not. The test for 0 excludes a trip with no
    // earlier assignment.
    const bool mesmaParada = L.ViagemItem_Id != 0 && itemN == L.ViagemItem_Id;
    // An edited assignment that is itself the trip's latest one accompanies no vehicle of its own.
    if (L.Id == N) {
        // This path returns early, so it needs its own commit; without it the assignment and
        // transshipment written above would not be confirmed.
        tx.commit();
        return;
    }
    if (escalaVeiculo::LinhaRodoviaria(FEscala->Linha_Tipo())) {
        // On a road line, the previous vehicle is recorded as companion only when a new assignment
        // is added at the same stop. Editing an older assignment adds none.
        if (mesmaParada && !FAlterandoDados && L.Veiculo_Id != 0)
            InserirAcompanhante(c, N, L.Veiculo_Id);
    } else {
        // On other lines the previous vehicle is recorded at the same stop unless this is a
        // transshipment; whether the assignment is new or edited does not matter here.
        if (mesmaParada && L.Veiculo_Id != 0 && !FBaldeacao)
            InserirAcompanhante(c, N, L.Veiculo_Id);
        // If the previous assignment had a companion, two vehicles were running and the user picks
        // the one that goes on. The question comes up with the transaction still open, so
        // declining it gives up the whole save.
        if (L.TemAcompanhante)
            InserirAcompanhante(c, N, VeiculoQueContinua(c, L.Id, L.Auxiliar_Id));
    }
    tx.commit();
}

// The save happens while closing. The base class may refuse first; without OK only the pending
// changes of the scale's dataset are cancelled, and nothing is written.
void TFViagemVeiculoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (!CanClose)
        return;
    if (ModalResult() != mrOk) {
        CancelarTudo({&FEscala->ViagemVeiculo()});
        return;
    }
    Confirmar();
}

// The order is essential: Verificar posts the open edits and raises on missing data, so Gravar
// meets only complete records.
void TFViagemVeiculoDlg::Confirmar()
{
    Verificar();
    Gravar();
}

// Opens the dialog for a new assignment and tells whether it closed with OK. The scale is held by
// pointer, which is sound here because the dialog is destroyed before this function returns.
bool EscalarVeiculo(TEscalaVeiculo& Escala, const QString& ViagemItem_Id, const QString& Seccionamento_Codigo,
                    const QString& Seccionamento_Nome)
{
    std::unique_ptr<TFViagemVeiculoDlg> dlg(CreateForm<TFViagemVeiculoDlg>());
    dlg->setEscala(&Escala);
    dlg->DefinirParada(ViagemItem_Id, Seccionamento_Codigo, Seccionamento_Nome);
    return dlg->ShowModal() == mrOk;
}

// Opens the dialog on an existing assignment. False means either that the Id is not among the
// scale's rows or that the user cancelled.
bool AlterarEscalaVeiculo(TEscalaVeiculo& Escala, int ViagemVeiculo_Id)
{
    TKyZDataSet& vv = Escala.ViagemVeiculo();
    // Besides testing for the row, this moves the scale's cursor to it; CarregarEscala copies from
    // the current row.
    if (!vv.Locate(QStringLiteral("Id"), ViagemVeiculo_Id))
        return false;
    std::unique_ptr<TFViagemVeiculoDlg> dlg(CreateForm<TFViagemVeiculoDlg>());
    dlg->setEscala(&Escala);
    dlg->CarregarEscala();
    // With one active vehicle, the assignment being edited is the trip's only one and there is no
    // other to replace. The flag must be set before ShowModal, because FormShow reads it.
    dlg->TrocaBloqueada = dlg->QtdVeiculosAtivos() == 1;
    return dlg->ShowModal() == mrOk;
}
