/*
 * Keeps sales goals and their daily breakdown as a master and a detail dataset on two pages. The
 * constructor lays out the pages and creates the detail; FormCreate ties the pages to the datasets
 * and calls Preparar, which describes the fields, hangs the guards on the dataset events and opens
 * the master. The master starts on a filter that no stored key satisfies, so a goal appears once
 * it is searched for or inserted. Changes to a stored goal or its days pass through
 * VerificarMetaPendente, with the id that MetaAtual supplies.
 */
#include "uCadMeta.h"

#include "EstruturaComercial.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QDate>
#include <QMenu>

namespace cadMeta {

// Marks the columns that are written on insert and on modify and kept in the history. The
// DataHoraRegistro columns spell out their own flags instead, without ffHistory.
const TKyMetaFieldFlags kMetaGravado = ffInsert | ffModify | ffHistory;

} // namespace cadMeta

TFCadMeta::TFCadMeta(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadMeta"));
    setWindowTitle(QStringLiteral("Cadastro de metas"));
    setMinimumSize(680, 460);
    // Filled through .Into while the daily page is built. The two extra buttons are added to it
    // afterwards, so they must stay below that MontarPagina call.
    TKywwDBNavigator* nav = nullptr;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção de metas de vendas de passagens para cada ano e mês.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição",
             .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtCEEM_Codigo", .Field = "CEEM_Codigo", .Caption = "CEEM", .Width = 8,
             .OnButtonClick = EventoDe(this, &TFCadMeta::edtCEEM_CodigoButtonClick)},
            {.Kind = ckEdit, .Name = "edtCEEM_Descricao", .Field = "CEEM_Descricao", .Caption = "Descrição do CEEM",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCEEM_Regiao", .Field = "CEEM_Regiao", .Caption = "Região", .Width = 16,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtSeccionamento_Codigo", .Field = "Seccionamento_Codigo",
             .Caption = "Seccionamento", .Width = 8,
             .OnButtonClick = EventoDe(this, &TFCadMeta::edtSeccionamento_CodigoButtonClick)},
            {.Kind = ckEdit, .Name = "edtSeccionamento_Nome", .Field = "Seccionamento_Nome",
             .Caption = "Nome do seccionamento", .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtAno", .Field = "Ano", .Caption = "Ano", .Width = 6},
            {.Kind = ckEdit, .Name = "edtMes", .Field = "Mes", .Caption = "Mês", .Width = 4, .Beside = true},
            {.Kind = ckEdit, .Name = "edtUsuario_Nome", .Field = "Usuario_Nome", .Caption = "Usuário responsável",
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataHoraRegistro", .Field = "DataHoraRegistro",
             .Caption = "Data e hora de registro", .Width = 18, .Beside = true, .ReadOnly = true, .TabStop = false},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // The handler is a lambda over this form, and F9 reaches the same mniConfirmarClick as the
    // menu entry.
    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    popMestre->insertSeparator(mniSepAjuda);

    // Has to run before the page below is built: dtsMetaDiaria is still null here and is that
    // page's Source. Meta_Id is the detail column that ties a day to its goal.
    dsMetaDiaria = CriarDetalhe("MetaDiaria", dtsMetaDiaria, QStringLiteral("Meta_Id"));
    pagMetaDiaria =
        MontarPagina(this, {.Name = "pagMetaDiaria",
                            .Title = "Meta diária",
                            .Subtitle = "Cadastro e manutenção das metas diárias.",
                            .Source = dtsMetaDiaria,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navMetaDiaria",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh},
                                      .Into = &nav},
                                     {.Kind = ckGrid, .Name = "grdMetaDiaria", .Into = &grdMetaDiaria}}});
    // Only adds the button; whether there is anything to generate is decided at each click, in
    // navMetaDiariaGerarClick.
    navMetaDiariaGerar = BotaoNavegador(nav, {.Name = "navMetaDiariaGerar",
                                              .Caption = "Gerar os dias do mês",
                                              .Icon = QStyle::SP_FileDialogDetailedView,
                                              .OnClick = [this] { navMetaDiariaGerarClick(); }});
    navMetaDiariaPendencias = BotaoNavegador(nav, {.Name = "navMetaDiariaPendencias",
                                                   .Caption = "Verificar pendências",
                                                   .Icon = QStyle::SP_MessageBoxWarning,
                                                   .OnClick = [this] { navMetaDiariaPendenciasClick(); }});
}

// Registers the page links before Preparar, because Preparar ends by opening dsMestre. The master
// page is linked for paPost alone, as Preparar opens its dataset itself. Nothing in Preparar opens
// dsMetaDiaria, so the daily page is linked for paOpen and paClose as well.
void TFCadMeta::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagMetaDiaria, {dsMetaDiaria}, {paOpen, paClose, paPost});
    Preparar();
}

void TFCadMeta::Preparar()
{
    using namespace cadMeta;
    TFBaseAssDBMap::Preparar();
    // Read once and reused for the year, the month and the registration times below. A form opened
    // on 31 January at 23:50 and still in use after midnight goes on proposing month 1.
    FAbertura = TDateTime::now();
    // Derived from FAbertura, not from a second reading of the clock, so the proposed year and
    // month cannot fall on another day than the registration time.
    const QDate hoje = FAbertura.toQDateTime().date();
    // Confirmado is stored as an integer, 0 or 1; this hands the making of its display text to
    // BooleanGetText.
    const auto simNao = [](Field& f, QString& texto, bool exibir) { GetEvento().BooleanGetText(f, texto, exibir); };
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "Meta",
         .Joins = "JOIN CEEM ON CEEM.Id = Meta.CEEM_Id JOIN Regiao ON Regiao.Id = CEEM.Regiao_Id"
                  " JOIN Seccionamento ON Seccionamento.Id = Meta.Seccionamento_Id"
                  " JOIN Usuarios ON Usuarios.IdUser = Meta.Usuario_Id",
         .Filter = "Meta.Id IS NULL", .Order = "Meta.Id"}, {
        {.FieldName = "Id", .Origin = "Meta.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "Meta.Descricao", .DataType = ftString, .DisplayLabel = "Descrição",
         .Flags = kMetaGravado | ffRequired},
        {.FieldName = "Confirmado", .Origin = "Meta.Confirmado", .DataType = ftInteger, .Alignment = faLeft,
         .DisplayLabel = "Confirmado?", .DefaultValue = 0, .Flags = kMetaGravado | ffRequired, .OnGetText = simNao},
        {.FieldName = "CEEM_Id", .Origin = "Meta.CEEM_Id", .DataType = ftInteger, .Flags = kMetaGravado | ffHide},
        {.FieldName = "CEEM_Codigo", .Origin = "CEEM.Codigo", .DataType = ftInteger, .DisplayLabel = "CEEM",
         .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // A typed code has to be turned into a CEEM, because CEEM_Codigo carries no insert or
             // modify flag: the column written to Meta is the hidden CEEM_Id. The description and
             // region are named too, so that the read-only boxes follow the code.
             GetEvento().CEEMSetText(*dsMestre, QStringLiteral("CEEM_Id"), QStringLiteral("CEEM_Codigo"),
                                     QStringLiteral("CEEM_Descricao"), QStringLiteral("CEEM_Regiao"), texto);
         }},
        {.FieldName = "CEEM_Descricao", .Origin = "CEEM.Descricao", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "CEEM_Regiao", .Origin = "Regiao.Nome", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "Seccionamento_Id", .Origin = "Meta.Seccionamento_Id", .DataType = ftInteger,
         .Flags = kMetaGravado | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
         .DisplayLabel = "Seccionamento", .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // Works as for the CEEM: the code is what the user types, while Seccionamento_Id is
             // what the goal stores.
             GetEvento().SeccionamentoSetText(*dsMestre, QStringLiteral("Seccionamento_Id"),
                                              QStringLiteral("Seccionamento_Codigo"),
                                              QStringLiteral("Seccionamento_Nome"), texto, false);
         }},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "Ano", .Origin = "Meta.Ano", .DataType = ftInteger, .DisplayLabel = "Ano",
         .DefaultValue = Variant(hoje.year()), .Flags = kMetaGravado | ffRequired},
        {.FieldName = "Mes", .Origin = "Meta.Mes", .DataType = ftInteger, .DisplayLabel = "Mês",
         .DefaultValue = Variant(hoje.month()), .Flags = kMetaGravado | ffRequired},
        {.FieldName = "Usuario_Id", .Origin = "Meta.Usuario_Id", .DataType = ftInteger, .DisplayLabel = "Usuário",
         .DefaultValue = "{KySession.Usuario_Id}", .Flags = kMetaGravado | ffRequired},
        {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString,
         .DefaultValue = "{KySession.Usuario_Nome}", .Flags = ffReadOnly},
        {.FieldName = "DataHoraRegistro", .Origin = "Meta.DataHoraRegistro", .DataType = ftDateTime,
         .DisplayLabel = "Data e hora de registro", .DefaultValue = Variant(FAbertura),
         .Flags = ffInsert | ffModify | ffRequired},
    });
    // Ordering by goal and then by day lists the days in calendar order, whatever order they were
    // entered in. Meta_Id and DataHoraRegistro are hidden in the grid but still written with each
    // row.
    dsMetaDiaria->Metadata().Describe(
        {.TableName = "MetaDiaria", .Order = "MetaDiaria.Meta_Id, MetaDiaria.Dia"}, {
        {.FieldName = "Id", .Origin = "MetaDiaria.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Meta_Id", .Origin = "MetaDiaria.Meta_Id", .DataType = ftInteger, .Flags = kMetaGravado | ffHide},
        {.FieldName = "Dia", .Origin = "MetaDiaria.Dia", .DataType = ftInteger, .DisplayLabel = "Dia",
         .DisplayWidth = 10, .Flags = kMetaGravado | ffRequired},
        {.FieldName = "Total", .Origin = "MetaDiaria.Total", .DataType = ftCurrency, .DisplayFormat = "#,##0.00",
         .DisplayLabel = "Total", .DisplayWidth = 20, .Flags = kMetaGravado | ffRequired},
        {.FieldName = "DataHoraRegistro", .Origin = "MetaDiaria.DataHoraRegistro", .DataType = ftDateTime,
         .DisplayLabel = "Data e hora de registro", .DefaultValue = Variant(FAbertura),
         .Flags = ffInsert | ffModify | ffHide},
    });
    // clang-format on

    // The guard before every change; again inside each write's own transaction, under the goal's
    // lock, so that a goal confirmed meanwhile at another workstation is refused.
    const auto guarda = [this](DataSet&) { VerificarConfirmado(); };
    // Ignores the kind of update, so inserts, changes and deletes are checked alike, and for a
    // daily row it is still the master's goal that is checked. It calls VerificarMetaPendente
    // directly, since the screen refresh in VerificarConfirmado has no place inside a write.
    const auto guardaNaGravacao = [this](DataSet&, TUpdateKind) {
        VerificarMetaPendente(*dsMestre->Connection(), MetaAtual());
    };
    // The master has no BeforeInsert guard, because a new goal has no stored confirmation to
    // respect.
    dsMestre->BeforeEdit = guarda;
    dsMestre->BeforeUpdate = guardaNaGravacao;
    // The goal goes with its daily goals, in the delete's transaction.
    dsMestre->BeforeDelete = [this](DataSet&) {
        // The check comes first: if it throws, ExcluirTudo is not reached and the confirmed goal
        // keeps its days.
        VerificarConfirmado();
        ExcluirTudo({dsMetaDiaria});
    };
    // Unlike on the master, inserting is guarded here, since adding a day changes a goal that
    // already exists.
    dsMetaDiaria->BeforeInsert = guarda;
    dsMetaDiaria->BeforeEdit = guarda;
    dsMetaDiaria->BeforeDelete = guarda;
    dsMetaDiaria->BeforeUpdate = guardaNaGravacao;
    // Opened last, once the fields and the events are in place.
    dsMestre->Open();
}

// Tests Active first, as the other tests and the field need an open dataset. Only dsInsert is
// excluded, not dsEdit, so the guards still get the real id while a stored goal is being edited.
int TFCadMeta::MetaAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

// Asks the database instead of the Confirmado field on screen, which may be out of date. Any
// exception is passed on to the caller, which is how the dataset events and
// navMetaDiariaGerarClick are stopped.
void TFCadMeta::VerificarConfirmado()
{
    try {
        VerificarMetaPendente(*dsMestre->Connection(), MetaAtual());
    } catch (...) {
        // The record is reread only while it is merely being browsed and no transaction is open,
        // so neither an edit in progress nor a running write is disturbed.
        if (dsMestre->State() == TDataSetState::dsBrowse && !dsMestre->Connection()->InTransaction())
            dsMestre->RefreshRecord();
        throw;
    }
}

// The question defaults to No. The form has no command for going back: edtConfirmado is read-only
// and this method writes nothing but 1.
void TFCadMeta::mniConfirmarClick()
{
    VerificarRegistro();
    if (MessageDlgDef(QStringLiteral("Deseja confirmar o registro agora?"), mtConfirmation, {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    dsMestre->PostValue(QStringLiteral("Confirmado"), Variant(1));
}

// Generates days only for a stored goal whose daily list is open and empty. With even one day
// already entered, the click does nothing, so typed totals are not mixed with generated rows.
void TFCadMeta::navMetaDiariaGerarClick()
{
    if (MetaAtual() == 0 || !dsMetaDiaria->Active() || !dsMetaDiaria->IsEmpty())
        return;
    // Checked before the question, so that the user is not asked about a goal that can no longer
    // change.
    VerificarConfirmado();
    if (MessageDlgDef(QStringLiteral("Deseja gerar os dias do mês automaticamente?"), mtConfirmation, {mbYes, mbNo},
                      mbNo)
        != mrYes)
        return;
    // Works on the connection and not through dsMetaDiaria, so the dataset learns of the new rows
    // only by the RefreshAll that follows. It receives FAbertura, the same time that rows typed by
    // hand get as their default.
    GerarDiasMeta(*dsMetaDiaria->Connection(), MetaAtual(), Variant(FAbertura));
    dsMetaDiaria->RefreshAll();
    dsMetaDiaria->First();
}

void TFCadMeta::navMetaDiariaPendenciasClick()
{
    VerificarPendenciasMeta(*dsMetaDiaria);
}

// Leaving the search without a choice keeps the current filter. The column is qualified because
// the joined tables have an Id too; goal 42 gives "Meta.Id = 42".
void TFCadMeta::navMestreLocalizarClick()
{
    TMeta meta;
    if (GetBusca().Meta(meta))
        Filtrar(dsMestre, QStringLiteral("Meta.Id = ") + QString::number(meta.Id));
}

// Sets the four fields together: CEEM_Id is the one saved, and the other three keep the screen in
// step with it. Leaving one out would show data of the previously chosen CEEM.
void TFCadMeta::edtCEEM_CodigoButtonClick()
{
    TCEEM ceem;
    if (GetBusca().CEEM(ceem))
        PreencherDaBusca(*dsMestre, {{"CEEM_Id", Variant(ceem.Id)},
                                     {"CEEM_Codigo", Variant(ceem.Codigo)},
                                     {"CEEM_Descricao", Variant(ceem.Descricao)},
                                     {"CEEM_Regiao", Variant(ceem.Regiao)}});
}

// As with the CEEM, the stored id and the two displayed fields must change together.
void TFCadMeta::edtSeccionamento_CodigoButtonClick()
{
    TSeccionamento s;
    if (GetBusca().Seccionamento(s, false))
        PreencherDaBusca(*dsMestre, {{"Seccionamento_Id", Variant(s.Id)},
                                     {"Seccionamento_Codigo", Variant(s.Codigo)},
                                     {"Seccionamento_Nome", Variant(s.Nome)}});
}

TFCadMeta* ExibirCadMeta()
{
    return ShowForm<TFCadMeta>(nullptr);
}
