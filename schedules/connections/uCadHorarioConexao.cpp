/*
 * Runs the wizard form that registers schedule connections: a master record, its stretches (each
 * riding one trip) and its history of situations. The constructor builds the pages and commands,
 * and Preparar then describes the three datasets, attaches the rules to their events and opens the
 * master. A stretch travels from the trip lookup through navTrechoNovoClick to AdicionarTrecho,
 * which chains it to the arrival of the one before. Edits pass through VerificarAntes, which
 * refuses a confirmed connection; confirming and returning to pending go through helpers on the
 * master's connection, after which the record is read again and the schedule cache dropped.
 */
#include "uCadHorarioConexao.h"

#include "ConexoesHorario.h"
#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyExtCtrls.h"
#include "uConexaoSql.h"
#include "uConfSenhaDlg.h"
#include "uConsHorarioAlvos.h"
#include "uConsHorarioDlg.h"
#include "uEvento.h"
#include "uGerarConexaoDlg.h"
#include "uHorarioConexaoSituacaoDlg.h"
#include "uLocalizarConexaoDlg.h"
#include "uLayoutPagina.h"
#include "uMsgDadosDlg.h"
#include "uServicos.h"

#include <QMenu>
#include <QStyle>

namespace {

// Shared by the single and the batch confirmation, so a change of wording here reaches both
// questions.
const QString SConfirmacaoConexao =
    QStringLiteral("Esta operação confirma o registro.\rNão será possível alterá-lo ou excluí-lo após a confirmação."
                   "\r\rConfirma o registro agora?");
const QString SAguardeCadConexao = QStringLiteral("Aguarde enquanto o sistema processa os dados...");

// Ends the command with EAbort when the user lacks the right to the action. The menu commands call
// it first, since greying out a menu item is not enough: the Finish button of the stretch page
// calls mniConfirmarClick without passing through the menu.
void ExigirDireitoConexao(const char* acao)
{
    if (!DM->ActionList.Permitido(acao))
        throw EAbort();
}

// True means the user answered Yes. The "Nao" in the name is the default button, so pressing Enter
// without reading does not carry out the operation.
bool PerguntaNaoConexao(const QString& Texto)
{
    return MessageDlgDef(Texto, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes;
}

} // namespace

// Builds the screen only: pages, menu commands, navigator buttons and the two detail sources.
// Fields and data rules come later, in Preparar, so nothing here may rely on an open dataset.
TFCadHorarioConexao::TFCadHorarioConexao(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadHorarioConexao"));
    setWindowTitle(QStringLiteral("Conexões de horários"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Dados principais da conexão de horários.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Código", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataRegistro", .Field = "DataRegistro", .Caption = "Data de registro",
             .Width = 10, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtHoraRegistro", .Field = "HoraRegistro", .Caption = "Hora de registro",
             .Width = 8, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataSaida", .Field = "DataSaida", .Caption = "Data de saída", .Width = 10,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 12,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtMatriz", .Field = "Matriz", .Caption = "Matriz?", .Width = 6, .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtHorarioConexao_Id_Matriz", .Field = "HorarioConexao_Id_Matriz",
             .Caption = "Matriz padrão", .Width = 8, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 6,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtTrecho", .Field = "Trecho", .Caption = "Descrição do trecho da conexão",
             .ReadOnly = true, .TabStop = false},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // F9 reaches the same handler as the Finish button of the stretch page, so both routes go
    // through the same checks.
    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    mniConfirmarTudo = AdicionarComandoMenu("mniConfirmarTudo", "Confirmar tudo", [this] { mniConfirmarTudoClick(); });
    mniVoltarPendente =
        AdicionarComandoMenu("mniVoltarPendente", "Voltar pendente", [this] { mniVoltarPendenteClick(); });
    mniGerarConexao = AdicionarComandoMenu(
        "mniGerarConexao", "Gerar conexões...", [this] { mniGerarConexaoClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_F9));
    mniConsConexao = AdicionarComandoMenu(
        "mniConsConexao", "Consultar conexões...", [this] { mniConsConexaoClick(); }, QKeySequence(Qt::Key_F5));
    // The console is offered while its screen is in the program.
    VincularAbridor(mniConsConexao, QStringLiteral("ExibirConsConexao"));
    // Rights and the presence of the console are read again each time the menu opens, so the items
    // do not keep the state they had when the form was built.
    connect(popMestre, &QMenu::aboutToShow, this, [this] { AtualizarMenu(); });

    // The detail rows are tied to the master by HorarioConexao_Id, so the grid shows the stretches
    // of the current connection only.
    dsTrecho = CriarDetalhe("Trecho", dtsTrecho, QStringLiteral("HorarioConexao_Id"));
    // MontarPagina fills this pointer through .Into, so the page has to be built before
    // BotaoNavegador can add buttons to the navigator. The button set leaves out the standard
    // insert, because a stretch is added through the trip lookup.
    TKywwDBNavigator* navTrecho = nullptr;
    // clang-format off
    pagTrecho = MontarPagina(this, {.Name = "pagTrecho", .Title = "Trechos",
        .Subtitle = "Informe as viagens e trechos para conexões.", .Source = dtsTrecho,
        .Rows = {{.Kind = ckNavigator, .Name = "navTrecho", .Buttons = {nbsDelete, nbsPost, nbsCancel, nbsRefresh},
                  .Into = &navTrecho},
                 {.Kind = ckGrid, .Name = "grdTrecho", .Into = &grdTrecho}}});
    // clang-format on
    navTrechoNovo = BotaoNavegador(navTrecho, {.Name = "navTrechoNovo",
                                               .Caption = "Novo",
                                               .Icon = QStyle::SP_FileIcon,
                                               .BeforeRefresh = true,
                                               .OnClick = [this] { KyGuarded([this] { navTrechoNovoClick(); }); }});
    navTrechoDetalhes =
        BotaoNavegador(navTrecho, {.Name = "navTrechoDetalhes",
                                   .Caption = "Detalhes",
                                   .Icon = QStyle::SP_FileDialogDetailedView,
                                   .BeforeRefresh = true,
                                   .OnClick = [this] { KyGuarded([this] { navTrechoDetalhesClick(); }); }});
    // Insert is taken over and the key zeroed, so the grid does not act on it too and try to
    // append an empty row; the user gets the trip lookup instead.
    grdTrecho->OnKeyDown = [this](TDBGrid&, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Insert) {
            Key = 0;
            KyGuarded([this] { navTrechoNovoClick(); });
        }
    };
    // Setting parar stops the wizard's own finish, and the confirmation runs in its place. The
    // form therefore stays open when a check refuses or the user gives up.
    pagTrecho->onFinishButtonClick = [this](bool& parar) {
        parar = true;
        KyGuarded([this] { mniConfirmarClick(); });
    };

    dsSituacao = CriarDetalhe("Situacao", dtsSituacao, QStringLiteral("HorarioConexao_Id"));
    // The history is for viewing: the navigator offers only refresh and the grid is read-only. New
    // situations enter through the dialog behind the "Nova" button.
    TKywwDBNavigator* navSituacao = nullptr;
    // clang-format off
    pagSituacao = MontarPagina(this, {.Name = "pagSituacao", .Title = "Situação",
        .Subtitle = "Situação da conexão de horários.", .Source = dtsSituacao,
        .Rows = {{.Kind = ckNavigator, .Name = "navSituacao", .Buttons = {nbsRefresh}, .Into = &navSituacao},
                 {.Kind = ckGrid, .Name = "grdSituacao", .Into = &grdSituacao}}});
    // clang-format on
    grdSituacao->setReadOnly(true);
    navSituacaoNova =
        BotaoNavegador(navSituacao, {.Name = "navSituacaoNova",
                                     .Caption = "Nova",
                                     .Icon = QStyle::SP_FileIcon,
                                     .BeforeRefresh = true,
                                     .OnClick = [this] { KyGuarded([this] { navSituacaoNovaClick(); }); }});
    // The Finish button carries the name of what it does here, since onFinishButtonClick above
    // turns it into the confirmation.
    Assistente->button(WizardButtonKind::Finish)->setText(QStringLiteral("Confirmar"));
}

// Ties each dataset to its page with the actions the page change may take on it. The master is
// only posted, as Preparar opens it, while the details are opened and closed with their pages; the
// history has no post because nothing is edited there.
void TFCadHorarioConexao::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagTrecho, {dsTrecho}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagSituacao, {dsSituacao}, {paOpen, paClose});
    Preparar();
}

// Describes the fields of the three datasets and attaches their rules. The master is opened in the
// last line, because opening it can already fire AfterScroll and needs the metadata in place.
void TFCadHorarioConexao::Preparar()
{
    TFBaseAssDBMap::Preparar();
    TEvento& evento = GetEvento();
    // Takes the field definition by value and returns it with the yes/no texts attached. With
    // escrever false only the display is converted, as for Confirmado, which the user sees but
    // changes only through the confirm and return commands. The bound handlers keep a pointer to
    // evento, not a copy, so that object has to outlive the datasets.
    const auto simNao = [&evento](TKyMetaFieldDef d, bool escrever) {
        d.OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento);
        if (escrever)
            d.OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento);
        return d;
    };
    const QString situacao = conexaosql::SituacaoAtual();
    const QString trecho = conexaosql::Trecho();
    // Origin is given a raw pointer into these byte arrays, so they have to stay alive and
    // unchanged at least until Describe returns.
    const QByteArray situacaoOrigem = situacao.toUtf8();
    const QByteArray trechoOrigem = trecho.toUtf8();
    // The filter in the description below asks for a null key, so the form opens with no record;
    // navMestreLocalizarClick later filters by the Id the user picked.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "HorarioConexao", .Filter = "Id IS NULL", .Order = "HorarioConexao.Id"}, {
        {.FieldName = "Id", .Origin = "HorarioConexao.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 10, .Flags = ffKey | ffReadOnly},
        {.FieldName = "HorarioConexao_Id_Matriz", .Origin = "HorarioConexao.HorarioConexao_Id_Matriz",
         .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide},
        {.FieldName = "DataRegistro", .Origin = "HorarioConexao.DataRegistro", .DataType = ftDate,
         .DisplayLabel = "Data registro", .DefaultValue = "{KySession.SQLDate}",
         .Flags = ffInsert | ffModify | ffReadOnly | ffHide | ffRequired},
        {.FieldName = "HoraRegistro", .Origin = "HorarioConexao.HoraRegistro", .DataType = ftTime,
         .DefaultValue = "{KySession.SQLTime}", .Flags = ffInsert | ffModify | ffReadOnly | ffHide | ffRequired},
        {.FieldName = "DataSaida", .Origin = "HorarioConexao.DataSaida", .DataType = ftDate,
         .DisplayLabel = "Data da saída", .Flags = ffInsert | ffModify | ffHide | ffHistory},
        {.FieldName = "Situacao", .Origin = situacaoOrigem.constData(), .DataType = ftString,
         .DisplayLabel = "Situação", .DefaultValue = "Normal", .Flags = ffReadOnly | ffHide},
        simNao({.FieldName = "Matriz", .Origin = "HorarioConexao.Matriz", .DataType = ftInteger,
                .DisplayLabel = "Matriz?", .DefaultValue = 1,
                .Flags = ffInsert | ffModify | ffHide | ffRequired | ffHistory}, true),
        simNao({.FieldName = "Confirmado", .Origin = "HorarioConexao.Confirmado", .DataType = ftInteger,
                .DisplayLabel = "Confirmado?", .DefaultValue = 0,
                .Flags = ffInsert | ffModify | ffReadOnly | ffHide | ffHistory}, false),
        {.FieldName = "Trecho", .Origin = trechoOrigem.constData(), .DataType = ftString,
         .DisplayLabel = "Descrição do trecho", .DisplayWidth = 30, .Flags = ffReadOnly},
    });
    // clang-format on
    FEventos.Ligar(dsMestre->BeforeEdit, [this](DataSet&) { VerificarAntes(); });
    // Reads the record again before checking it, so a connection that another user has confirmed
    // since it was loaded is refused here and not deleted on the strength of an old Confirmado.
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet&) {
        dsMestre->RefreshRecord();
        VerificarAntes();
    });
    // The connection goes whole in its DELETE's transaction.
    FEventos.Ligar(dsMestre->BeforeUpdate, [this](DataSet&, TUpdateKind kind) {
        // Runs before the master's own DELETE, while the rows that refer to this Id still have
        // their parent.
        if (kind == ukDelete)
            ExcluirDependentesConexao(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger());
    });
    // Gives a new connection its first situation, "Normal", in the name of the session's user. It
    // waits for the insert to be done because the situation row needs the Id of the connection.
    // Updates and deletes add nothing.
    FEventos.Ligar(dsMestre->AfterUpdate, [this](DataSet&, TUpdateKind kind) {
        if (kind == ukInsert)
            IncluirSituacaoConexao(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(),
                                   QStringLiteral("Normal"), QStringLiteral("Sistema"),
                                   GetSession().GetAsInteger(QStringLiteral("Usuario_Id")));
    });
    // Situacao and Trecho are computed by the query and not stored in the record, so the row is
    // read again after a post to show their current values.
    FEventos.Ligar(dsMestre->AfterPost, [this](DataSet&) {
        dsMestre->RefreshRecord();
        HabilitarPaginas();
    });
    FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) { HabilitarPaginas(); });

    // Marks the columns of HorarioConexaoTrecho that the lookup fills and the post writes. Columns
    // that come from the joins carry ffReadOnly instead and are there only to be shown.
    const TKyMetaFieldFlags escrito = ffInsert | ffModify | ffHistory;
    dsTrecho->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsTrecho->Metadata().Describe({.TableName = "HorarioConexaoTrecho",
        .Joins = "LEFT JOIN Viagem ON Viagem.Id = HorarioConexaoTrecho.Viagem_Id "
                 "LEFT JOIN Horario ON Horario.Id = Viagem.Horario_Id "
                 "LEFT JOIN Linha ON Linha.Id = Horario.Linha_Id "
                 "LEFT JOIN Seccionamento AS SeccInicial ON SeccInicial.Id = HorarioConexaoTrecho.Seccionamento_Id_Inicial "
                 "LEFT JOIN Seccionamento AS SeccFinal ON SeccFinal.Id = HorarioConexaoTrecho.Seccionamento_Id_Final",
        .Order = "HorarioConexaoTrecho.Id"}, {
        {.FieldName = "Id", .Origin = "HorarioConexaoTrecho.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "HorarioConexao_Id", .Origin = "HorarioConexaoTrecho.HorarioConexao_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide},
        {.FieldName = "Viagem_Id", .Origin = "HorarioConexaoTrecho.Viagem_Id", .DataType = ftInteger,
         .Flags = escrito | ffHide},
        {.FieldName = "DataHoraMinimaDeConexao", .Origin = "HorarioConexaoTrecho.DataHoraMinimaDeConexao",
         .DataType = ftDateTime, .DisplayLabel = "Data e hora mínima de conexão", .Flags = escrito | ffHide},
        {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .DisplayLabel = "Linha",
         .DisplayWidth = 5, .Flags = ffReadOnly},
        {.FieldName = "Viagem_Descricao", .Origin = "Func_ViagemDescricao(HorarioConexaoTrecho.Viagem_Id)",
         .DataType = ftString, .DisplayLabel = "Descrição", .Flags = ffReadOnly | ffHide},
        {.FieldName = "Viagem_DataSaida", .Origin = "Viagem.DataSaida", .DataType = ftDate,
         .DisplayLabel = "Data saída", .DisplayWidth = 10, .Flags = ffReadOnly,
         .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
        {.FieldName = "Viagem_HoraSaida", .Origin = "Viagem.HoraSaida", .DataType = ftTime, .DisplayLabel = "Saída",
         .DisplayWidth = 5, .Flags = ffReadOnly, .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::HoraSetText, &evento)},
        {.FieldName = "Horario_Sentido", .Origin = "Horario.Sentido", .DataType = ftString, .DisplayLabel = "Sentido",
         .DisplayWidth = 6, .Flags = ffReadOnly,
         .OnSetText = [](Field& f, const QString& t) {
             // Only the two known directions are accepted, trimmed and without regard to case, and
             // stored in this spelling: " ida " becomes "Ida". Any other text leaves the field as
             // it was.
             for (const char* s : {"Ida", "Volta"})
                 if (t.trimmed().compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
                     f.setAsString(QLatin1String(s));
         }},
        {.FieldName = "SeccInicial_Id", .Origin = "HorarioConexaoTrecho.Seccionamento_Id_Inicial",
         .DataType = ftInteger, .DisplayLabel = "Seccionamento inicial", .Flags = escrito | ffHide},
        {.FieldName = "SeccInicial_Codigo", .Origin = "SeccInicial.Codigo", .DataType = ftString,
         .DisplayLabel = "Origem", .DisplayWidth = 5, .Flags = ffReadOnly},
        {.FieldName = "SeccInicial_Nome", .Origin = "SeccInicial.Nome", .DataType = ftString, .DisplayLabel = "Nome",
         .DisplayWidth = 22, .Flags = ffReadOnly},
        {.FieldName = "SeccFinal_Id", .Origin = "HorarioConexaoTrecho.Seccionamento_Id_Final", .DataType = ftInteger,
         .Flags = escrito | ffHide},
        {.FieldName = "SeccFinal_Codigo", .Origin = "SeccFinal.Codigo", .DataType = ftString,
         .DisplayLabel = "Destino", .DisplayWidth = 5, .Flags = ffReadOnly},
        {.FieldName = "SeccFinal_Nome", .Origin = "SeccFinal.Nome", .DataType = ftString, .DisplayLabel = "Nome",
         .DisplayWidth = 21, .Flags = ffReadOnly},
        simNao({.FieldName = "EmitirDescto", .Origin = "HorarioConexaoTrecho.EmitirDescto", .DataType = ftInteger,
                .DisplayLabel = "Emitir recibo?", .DisplayWidth = 10, .DefaultValue = 0,
                .Flags = escrito | ffRequired, .ValidChars = "SIMsimNAOnaoÃã"}, true),
    });
    // clang-format on
    // Stretches come only from the lookup (Tag 1 while "Novo" appends one).
    dsTrecho->BeforeInsert = [this](DataSet&) {
        // An insert started by anything but AdicionarTrecho finds Tag at 0 and is dropped
        // silently, which keeps out rows without a trip or a minimum connection time.
        if (dsTrecho->Tag != 1)
            throw EAbort();
        VerificarAntes();
    };
    dsTrecho->BeforeEdit = [this](DataSet&) { VerificarAntes(); };
    dsTrecho->BeforeDelete = [this](DataSet&) { VerificarAntes(); };
    // The first stretch of a matrix dates it.
    dsTrecho->AfterPost = [this](DataSet&) {
        // The count is taken after the row is written, so the first stretch finds 1 and the second
        // finds 2 and returns. With a first trip on 10/05, the matrix gets DataSaida 10/05, and a
        // second trip on 11/05 leaves it alone. Editing the only stretch of a matrix dates it
        // again. Connections that are not a matrix keep their own date.
        if (dsMestre->FieldByName(QStringLiteral("Matriz")).AsInteger() != 1
            || KyScalar(*dsMestre->Connection(),
                        QStringLiteral("SELECT COUNT(*) FROM HorarioConexaoTrecho WHERE HorarioConexao_Id = :Id"),
                        {{"Id", ConexaoAtual()}})
                       .toInt()
                   != 1)
            return;
        VerificarAntes();
        dsMestre->Edit();
        dsMestre->FieldByName(QStringLiteral("DataSaida"))
            .setValue(dsTrecho->FieldByName(QStringLiteral("Viagem_DataSaida")).Value());
        dsMestre->Post();
    };

    // clang-format off
    dsSituacao->Metadata().Describe({.TableName = "HorarioConexaoSituacao",
        .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = HorarioConexaoSituacao.Usuario_Id",
        .Order = "HorarioConexaoSituacao.Id"}, {
        {.FieldName = "Id", .Origin = "HorarioConexaoSituacao.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "HorarioConexao_Id", .Origin = "HorarioConexaoSituacao.HorarioConexao_Id",
         .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Situacao", .Origin = "HorarioConexaoSituacao.Situacao", .DataType = ftString,
         .DisplayLabel = "Situação", .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "DataRegistro", .Origin = "HorarioConexaoSituacao.DataRegistro", .DataType = ftDate,
         .DisplayLabel = "Data", .DisplayWidth = 10, .Flags = ffReadOnly,
         .OnGetText = std::bind_front(&TEvento::DataGetText, &evento)},
        {.FieldName = "HoraRegistro", .Origin = "HorarioConexaoSituacao.HoraRegistro", .DataType = ftTime,
         .DisplayLabel = "Hora", .DisplayWidth = 8, .Flags = ffReadOnly},
        {.FieldName = "Usuario", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Usuário",
         .DisplayWidth = 32, .Flags = ffReadOnly},
        {.FieldName = "Obs", .Origin = "HorarioConexaoSituacao.Obs", .DataType = ftString,
         .DisplayLabel = "Observação", .DisplayWidth = 30, .Flags = ffReadOnly},
    });
    // clang-format on
    dsSituacao->AfterOpen = [this](DataSet&) { dsSituacao->Last(); };
    // Last on purpose: from here on the handlers above can run.
    dsMestre->Open();
}

// Id of the connection on screen, or 0 when the dataset is closed, empty or on a new record not
// yet posted, which has no Id to give. Callers have to treat 0 as "no connection"; used in a query
// it finds no stretches.
int TFCadHorarioConexao::ConexaoAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

// Lets work go on only with a pending connection and raises an error otherwise. It looks at the
// record as loaded, not at the database, so a caller that must see other users' changes has to
// refresh first, as BeforeDelete does.
void TFCadHorarioConexao::VerificarAntes()
{
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    if (dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger() != 0)
        RaiseError(QStringLiteral("Este registro já foi confirmado."));
}

// Runs on each scroll and post of the master, so the commands are brought up to date together with
// the pages.
void TFCadHorarioConexao::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    AtualizarMenu();
}

// The base goes first because ToPage is passed by reference and may come back changed. The master
// is read again on the way to its page, since work on the stretches can alter its date and
// description; it is left alone during an edit, so unsaved values are not overwritten.
void TFCadHorarioConexao::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagMestre && dsMestre->Active() && !dsMestre->IsEmpty() && !dsMestre->IsEditing())
        dsMestre->RefreshRecord();
}

void TFCadHorarioConexao::AtualizarMenu()
{
    // mniConfirmar stands for the whole set: without it, no item is touched.
    if (!mniConfirmar)
        return;
    mniConfirmar->setEnabled(DM->ActionList.Permitido("actHorarioConexaoConfirmar"));
    mniConfirmarTudo->setEnabled(DM->ActionList.Permitido("actHorarioConexaoConfirmarTudo"));
    mniVoltarPendente->setEnabled(DM->ActionList.Permitido("actHorarioConexaoVoltarPendente"));
    mniGerarConexao->setEnabled(DM->ActionList.Permitido("actHorarioConexaoGerarConexao"));
    // The console needs both the user's right and a registered opener; either one missing disables
    // the item.
    mniConsConexao->setEnabled(DM->ActionList.Permitido("actHorarioConexaoConsConexao")
                               && bool(Abridor(QStringLiteral("ExibirConsConexao"))));
}

// Creates the lookup on first use and hands back the same dialog afterwards. The title is
// therefore prefixed only once, and the dialog keeps what the last use left in it, which is why
// navTrechoNovoClick sets its fields before each showing.
TFConsHorarioDlg* TFCadHorarioConexao::ConsHorarioDlg()
{
    if (!FConsHorarioDlg) {
        FConsHorarioDlg = CreateForm<TFConsHorarioDlg>(this);
        FConsHorarioDlg->setWindowTitle(windowTitle() + QStringLiteral(" :: ") + FConsHorarioDlg->windowTitle());
    }
    return FConsHorarioDlg;
}

// Adds a stretch: saves a new master, prepares the trip lookup from the last stretch, shows it and
// passes the choice to AdicionarTrecho.
void TFCadHorarioConexao::navTrechoNovoClick()
{
    VerificarAntes();
    // A stretch needs the Id of its connection, and ConexaoAtual gives 0 while the master is still
    // being inserted, so the master is posted first.
    if (dsMestre->State() == TDataSetState::dsInsert)
        dsMestre->Post();
    TFConsHorarioDlg* dlg = ConsHorarioDlg();
    dlg->Assistente->setActivePage(dlg->pagMestre);
    // The lookup is used here to pick a trip, not to sell a seat: seat marking is limited to 0 and
    // the seat panels are hidden.
    dlg->HabilitarAgencia(false);
    dlg->MinMarcacaoPoltrona = 0;
    dlg->MaxMarcacaoPoltrona = 0;
    dlg->IncluirCarroDigitado = true;
    dlg->pnlVizo->setVisible(false);
    dlg->pnlPoltronasEspeciais->setVisible(false);
    dlg->grdMarcacao->setVisible(false);
    auto ultimo = KyOpenQuery(*dsMestre->Connection(), QStringLiteral(R"(
        SELECT Seccionamento.Codigo, Seccionamento.Nome, HorarioConexaoTrecho.DataHoraMinimaDeConexao
          FROM HorarioConexaoTrecho
          LEFT JOIN Seccionamento ON Seccionamento.Id = HorarioConexaoTrecho.Seccionamento_Id_Final
         WHERE HorarioConexaoTrecho.HorarioConexao_Id = :Id
         ORDER BY HorarioConexaoTrecho.Id DESC LIMIT 1)"),
                              {{"Id", ConexaoAtual()}});
    // The dialog is reused, so the destination of the previous stretch has to be cleared.
    for (TKyEdit* e : {static_cast<TKyEdit*>(dlg->edtDestino_Nome), static_cast<TKyEdit*>(dlg->edtDesembarque_Nome)})
        e->setText(QString());
    dlg->edtDestino_Codigo->setText(QString());
    dlg->edtDesembarque_Codigo->setText(QString());
    TDateTime minimo;
    // The new stretch starts where the last one ended. After a stretch from A to B arriving on
    // 10/05 at 14:30, the lookup opens with origin and boarding at B, date 10/05 and 14:30 as the
    // reference departure time.
    if (!ultimo->Eof()) {
        minimo = ultimo->FieldAt(2).AsDateTime();
        for (TKyComboEdit* c : {dlg->edtOrigem_Codigo, dlg->edtEmbarque_Codigo})
            c->setText(ultimo->FieldAt(0).AsString());
        for (TKyEdit* e : {dlg->edtOrigem_Nome, dlg->edtEmbarque_Nome})
            e->setText(ultimo->FieldAt(1).AsString());
        dlg->edtDataViagem->setText(DateToStr(minimo));
        dlg->HoraSaidaRef = minimo;
    } else {
        // The first stretch has nothing to follow. Origin and boarding start from the session's
        // section but are opened for editing, the date is today and there is no reference time.
        for (TKyComboEdit* c : {dlg->edtOrigem_Codigo, dlg->edtEmbarque_Codigo}) {
            c->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")));
            c->setReadOnly(false);
            c->setButtonVisible(true);
            c->Editor()->setFocusPolicy(Qt::StrongFocus);
        }
        for (TKyEdit* e : {dlg->edtOrigem_Nome, dlg->edtEmbarque_Nome})
            e->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Nome")));
        dlg->edtDataViagem->setText(DateToStr(TDateTime::today()));
        dlg->HoraSaidaRef = TDateTime();
    }
    // Set before the dialog is shown, so the grid is refreshed however the method ends: cancelled,
    // refused by AdicionarTrecho, stopped by an error or done.
    auto atualizar = qScopeGuard([this] {
        if (dsTrecho->Active())
            dsTrecho->Refresh();
    });
    if (dlg->ShowModal() != mrOk)
        return;
    // The choice is copied out of the dialog into a plain structure, so AdicionarTrecho does not
    // depend on the dialog or its controls.
    const auto dado = [dlg](const char* nome) { return dlg->PegaDado(QLatin1String(nome)); };
    TTrechoEscolhido e;
    e.Origem_Codigo = dlg->edtOrigem_Codigo->Text().trimmed();
    e.Origem_Nome = dlg->edtOrigem_Nome->Text();
    e.Destino_Codigo = dlg->edtDestino_Codigo->Text().trimmed();
    e.Destino_Nome = dlg->edtDestino_Nome->Text();
    e.Viagem_Id = dado("Viagem_Id").toInt();
    e.DataHoraViagem = dado("DataHoraViagem").toDateTime();
    e.DataHoraSaida = dado("DataHoraSaida").toDateTime();
    e.DataHoraChegada = dado("DataHoraChegada").toDateTime();
    e.Sentido = dado("Sentido").toString();
    e.Linha_Codigo = dado("Linha_Codigo").toString();
    e.Linha_Descricao = dado("Linha_Descricao").toString();
    AdicionarTrecho(e);
}

// Appends the chosen trip as the next stretch. Returns false, after a warning, when the trip
// leaves too early to be caught, and true once the row is posted; other failures come out as
// exceptions.
bool TFCadHorarioConexao::AdicionarTrecho(const TTrechoEscolhido& Escolha)
{
    VerificarAntes();
    // The limit comes from the database and not from the grid, whose cursor may be on another row.
    // The highest Id is the last stretch; with no stretch yet the value is null and any trip will
    // do.
    const Variant minimo = KyScalar(*dsMestre->Connection(),
                                    QStringLiteral("SELECT DataHoraMinimaDeConexao FROM HorarioConexaoTrecho"
                                                   " WHERE HorarioConexao_Id = :Id ORDER BY Id DESC LIMIT 1"),
                                    {{"Id", ConexaoAtual()}});
    // Only an earlier trip is refused. With an arrival at 14:30, a trip at 14:00 gets the warning,
    // while one at exactly 14:30 is accepted.
    if (!minimo.isNullOrUnassigned() && minimo.toDateTime() > Escolha.DataHoraViagem) {
        WarningMsgFmt(
            QStringLiteral("Viagem não disponível para conexão!\r\rA data e hora de \"Conexão\" com essa viagem"
                           " \"%s\" é menor que\ra data e hora de \"Chegada\" da viagem no trecho anterior"
                           " \"%s\"."),
            {FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), Escolha.DataHoraViagem),
             FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), minimo.toDateTime())});
        return false;
    }
    // The dialog gives section codes, but the stretch stores Ids. Each subquery looks up one of
    // them and gives null when the code is not found.
    auto secc = KyOpenQuery(*dsMestre->Connection(),
                            QStringLiteral("SELECT (SELECT Id FROM Seccionamento WHERE Codigo = :Origem),"
                                           " (SELECT Id FROM Seccionamento WHERE Codigo = :Destino)"),
                            {{"Origem", Escolha.Origem_Codigo}, {"Destino", Escolha.Destino_Codigo}});
    if (!dsTrecho->Active())
        dsTrecho->Open();
    // Opens the way for BeforeInsert, which Append triggers. The guard puts Tag back to 0 even
    // when the append or the post throws, so a later insert from elsewhere is still refused.
    dsTrecho->Tag = 1;
    auto tag = qScopeGuard([this] { dsTrecho->Tag = 0; });
    dsTrecho->Append();
    // Many of these columns are read-only for the user and come from joins, so they are forced in.
    // That gives the new row its trip and section texts, including Viagem_DataSaida, which
    // AfterPost copies to the matrix.
    const auto forcar = [this](const char* campo, const Variant& v) { dsTrecho->ForceValue(QLatin1String(campo), v); };
    forcar("SeccInicial_Id", secc->FieldAt(0).Value());
    forcar("SeccInicial_Codigo", Variant(Escolha.Origem_Codigo));
    forcar("SeccInicial_Nome", Variant(Escolha.Origem_Nome));
    forcar("SeccFinal_Id", secc->FieldAt(1).Value());
    forcar("SeccFinal_Codigo", Variant(Escolha.Destino_Codigo));
    forcar("SeccFinal_Nome", Variant(Escolha.Destino_Nome));
    forcar("Viagem_Id", Variant(Escolha.Viagem_Id));
    // The arrival of this trip becomes the earliest departure for the next stretch; this is the
    // value the check above reads on the following call.
    forcar("DataHoraMinimaDeConexao", Variant(Escolha.DataHoraChegada));
    // One departure moment fills two columns: 10/05 23:40 becomes the date 10/05 and the time
    // 23:40.
    forcar("Viagem_DataSaida", Variant(Escolha.DataHoraSaida.datePart()));
    forcar("Viagem_HoraSaida", Variant(Escolha.DataHoraSaida.timePart()));
    forcar("Horario_Sentido", Variant(Escolha.Sentido));
    forcar("Linha_Codigo", Variant(Escolha.Linha_Codigo));
    forcar("Viagem_Descricao", Variant(Escolha.Linha_Descricao));
    dsTrecho->Post();
    return true;
}

// Opens the trip's own form filtered to the trip of the current stretch. It does nothing without a
// row or a trip, or when no such form is registered, which is checked before the service is asked
// for.
void TFCadHorarioConexao::navTrechoDetalhesClick()
{
    if (!dsTrecho->Active() || dsTrecho->IsEmpty() || dsTrecho->FieldByName(QStringLiteral("Viagem_Id")).IsNull())
        return;
    if (!TServico<TExibirCadastroFiltrado>::Registrado(QStringLiteral("TFCadViagem")))
        return;
    TServico<TExibirCadastroFiltrado>::Obter(QStringLiteral("TFCadViagem"))
        .Exibir(QStringLiteral("Viagem.Id = ")
                + QString::number(dsTrecho->FieldByName(QStringLiteral("Viagem_Id")).AsInteger()));
}

// Closes and opens instead of refreshing, so AfterOpen runs again and leaves the cursor on the
// newest situation. It also opens a history that was closed.
void TFCadHorarioConexao::RecarregarSituacao()
{
    if (dsSituacao->Active())
        dsSituacao->Close();
    dsSituacao->Open();
}

void TFCadHorarioConexao::navSituacaoNovaClick()
{
    const int id = ConexaoAtual();
    if (id == 0)
        return;
    // The dialog appends the situation itself and asks again after a refusal.
    THorarioConexaoSituacao escolha;
    if (!ExecutarHorarioConexaoSituacaoDlg(this, id, escolha))
        return;
    RecarregarSituacao();
    // The master shows the current situation as a computed column, so it has to be read again too.
    dsMestre->RefreshRecord();
}

// Confirms the connection on screen. Pending edits are saved first, so the checks see what will be
// confirmed; the cheap refusals come before the questions, and the password is asked for only
// after a Yes.
void TFCadHorarioConexao::mniConfirmarClick()
{
    ExigirDireitoConexao("actHorarioConexaoConfirmar");
    VerificarSalvar();
    VerificarAntes();
    const int id = ConexaoAtual();
    SqlConnection& c = *dsMestre->Connection();
    VerificarTrechosConexao(c, id);
    // A trip shared with another connection is only a warning the user may accept, unlike
    // VerificarDuplicacaoConexao below, which gives no choice and can stop the confirmation only
    // by throwing.
    if (ExisteViagemEmOutraConexao(c, id)
        && !ConfirmMsg(QStringLiteral("Duplicação de conexão de horários.\r\rJá existe uma conexão de horários contendo"
                                      " alguma viagem dessa mesma conexão de horários.\r\rDeseja confirmar assim"
                                      " mesmo?")))
        return;
    VerificarDuplicacaoConexao(c, id);
    if (!PerguntaNaoConexao(SConfirmacaoConexao) || !ExecutarConfSenhaDlg())
        return;
    // The checks again, with the write, under the connection's lock.
    ConfirmarConexao(c, id, true);
    dsMestre->RefreshRecord();
    // Dropped after the write, so that a reload of the cache cannot pick up the state from before
    // it.
    DM->InvalidarHorarioCache();
    Assistente->setActivePage(pagMestre);
}

// Confirms the records the current filter has loaded, after showing them with their count in a
// single question.
void TFCadHorarioConexao::mniConfirmarTudoClick()
{
    ExigirDireitoConexao("actHorarioConexaoConfirmarTudo");
    VerificarSalvar();
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        return;
    if (!MsgDadosConfirmacao(dsMestre, 450, 400,
                             QString::number(dsMestre->RecordCount())
                                 + QStringLiteral(" registro(s) liberado(s) para"
                                                  " confirmação.\r\r")
                                 + SConfirmacaoConexao))
        return;
    const int atual = ConexaoAtual();
    // Set before the controls are disabled, so any way out enables them again, reloads the list
    // and returns to the record the user was on. A value of 0 means there was none to return to.
    auto reabrir = qScopeGuard([this, atual] {
        dsMestre->EnableControls();
        dsMestre->Refresh();
        if (atual != 0)
            dsMestre->Locate(QStringLiteral("Id"), Variant(atual));
    });
    // The Ids are gathered before anything is written, so the run does not depend on the cursor
    // and the progress bar knows its total.
    QList<int> ids;
    dsMestre->DisableControls();
    for (dsMestre->First(); !dsMestre->Eof(); dsMestre->Next())
        ids << dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    {
        // An error halfway can leave connections already confirmed, so the cache is dropped on any
        // way out of this block. On success that happens before the closing message.
        const auto invalidar = qScopeGuard([] { DM->InvalidarHorarioCache(); });
        TKyProgressDlg progresso;
        progresso.setCaption(SAguardeCadConexao);
        progresso.setMax(int(ids.size()));
        progresso.setShowCancel(true);
        progresso.Show();
        // An exception from one connection ends the run: the ones after it are not tried and the
        // success message is not shown.
        for (int id : ids) {
            ConfirmarConexao(*dsMestre->Connection(), id, false);
            progresso.StepIt(true);
        }
    }
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

// The reverse of mniConfirmarClick, with the same question and password. An unsaved new record
// counts as no record and is refused before any saving, and a pending one has nothing to undo.
void TFCadHorarioConexao::mniVoltarPendenteClick()
{
    ExigirDireitoConexao("actHorarioConexaoVoltarPendente");
    if (ConexaoAtual() == 0)
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    VerificarSalvar();
    if (dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger() == 0)
        RaiseError(QStringLiteral("Este registro não foi confirmado."));
    if (!PerguntaNaoConexao(QStringLiteral("Voltar este registro pendente?")) || !ExecutarConfSenhaDlg())
        return;
    VoltarPendenteConexao(*dsMestre->Connection(), ConexaoAtual());
    dsMestre->RefreshRecord();
    DM->InvalidarHorarioCache();
    Assistente->setActivePage(pagMestre);
}

// Saves pending edits before opening the generator, which works from connections already in the
// database.
void TFCadHorarioConexao::mniGerarConexaoClick()
{
    ExigirDireitoConexao("actHorarioConexaoGerarConexao");
    VerificarSalvar();
    AbrirGerarConexao(this);
}

void TFCadHorarioConexao::mniConsConexaoClick()
{
    ExigirDireitoConexao("actHorarioConexaoConsConexao");
    // The opener is looked up again at the click, and nothing happens if there is none.
    if (const TAbridor abrir = Abridor(QStringLiteral("ExibirConsConexao")))
        abrir();
}

// Replaces the master's filter with the single connection chosen; cancelling the search keeps the
// current one.
void TFCadHorarioConexao::navMestreLocalizarClick()
{
    THorarioConexao h;
    if (!LocalizarConexao(h))
        return;
    Filtrar(dsMestre, QStringLiteral("HorarioConexao.Id = ") + QString::number(h.Id));
}

// Entry point for the rest of the program; the form is shown without an owner and handed back to
// the caller.
TFCadHorarioConexao* ExibirCadHorarioConexao()
{
    return ShowForm<TFCadHorarioConexao>(nullptr);
}
