/*
 * Edits one link between two trips, a principal one and a linked one, and shows the link's history
 * of situations. The constructor builds the pages and menu commands; FormCreate ties the pages to
 * their datasets and calls Preparar, which describes the fields, sets the hooks around a post and
 * opens the master with no row. A trip typed by id or picked in the find dialog ends in the same
 * routine, which fills that trip's group of fields. Confirming goes through a normal post, with
 * FConfirmando telling the hooks to do the extra work, while releasing seats and merging act on
 * the id of a saved link. After each of these three commands succeeds, the record is read again.
 */
#include "uAberturaHorarioEmX.h"

#include "AberturaHorarioEmX.h"
#include "Formats.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uServicosViagem.h"

#include <QAction>
#include <QMenu>

#include <deque>

namespace {

// These prefixes start the field names of each trip, so ViagemPrincipal plus _Id gives
// ViagemPrincipal_Id. BeforeUpdate and LocalizarViagemGrupo spell some of those names out in full,
// so a changed prefix has to be changed there too.
const QString SPrincipal = QStringLiteral("ViagemPrincipal");
const QString SVinculada = QStringLiteral("ViagemVinculada");

// No is the default button, so pressing Enter without reading declines. Any result other than
// mrYes counts as a refusal.
bool PerguntaNao(const QString& Texto)
{
    return MessageDlgDef(Texto, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes;
}

// Returns a new array by value. Callers that pass constData() on must keep the result in a named
// local, or the pointer would dangle at the end of the statement.
QByteArray Nome(const QString& Grupo, const char* Sufixo)
{
    return Grupo.toLatin1() + Sufixo;
}

} // namespace

// Lays out controls that refer to fields by name; the fields themselves are described later, in
// Preparar.
TFAberturaHorarioEmX::TFAberturaHorarioEmX(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FAberturaHorarioEmX"));
    setWindowTitle(QStringLiteral("Abertura de horário em X"));
    // One group of rows per trip of the link: its id, then what the trip says of itself, the
    // departure time with the find-trip dialog.
    std::deque<QByteArray> nomes;
    // The layout rows hold plain char pointers, so the built names need an owner. The deque keeps
    // them until the constructor ends, and adding at its end does not move the elements already
    // there, so names of the first group stay valid while the second is built.
    const auto grupo = [this, &nomes](const char* Nome, const char* Titulo, const QString& Grupo,
                                      TKyDBComboEdit** HoraSaida) {
        // For the group ViagemPrincipal, n("edt", "_Id") gives the control name
        // edtViagemPrincipal_Id and n("", "_Id") gives the field name ViagemPrincipal_Id.
        const auto n = [&](const char* prefixo, const char* sufixo) {
            return nomes.emplace_back(QByteArray(prefixo) + Grupo.toLatin1() + sufixo).constData();
        };
        // clang-format off
        return TKyLayoutRow{
            .Kind = ckGroup,
            .Name = Nome,
            .Caption = Titulo,
            .Rows = {{.Kind = ckEdit, .Name = n("edt", "_Id"), .Field = n("", "_Id"), .Caption = "Viagem", .Width = 10},
                     {.Kind = ckEdit, .Name = n("edt", "_Linha"), .Field = n("", "_Linha"), .Caption = "Linha",
                      .Width = 8, .Beside = true, .ReadOnly = true, .TabStop = false},
                     {.Kind = ckEdit, .Name = n("edt", "_DataSaida"), .Field = n("", "_DataSaida"),
                      .Caption = "Data da saída", .Width = 12, .Beside = true, .ReadOnly = true, .TabStop = false},
                     {.Kind = ckComboEdit, .Name = n("edt", "_HoraSaida"), .Field = n("", "_HoraSaida"),
                      .Caption = "Hora saída", .Width = 8, .OnButtonClick = [this, Grupo](QObject*) {
                          // Grupo is captured by value because the click comes long after the
                          // constructor's locals are gone.
                          LocalizarViagemGrupo(Grupo);
                      }, .Beside = true, .ReadOnly = true, .Into = HoraSaida}}};
        // clang-format on
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Vínculo entre a viagem principal e a viagem vinculada.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataRegistro", .Field = "DataRegistro", .Caption = "Data registro",
             .Width = 18, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtUsuarios_Login", .Field = "Usuarios_Login", .Caption = "Usuário",
             .Width = 20, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmada?", .Width = 6,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            grupo("grpViagemPrincipal", "  Viagem principal  ", SPrincipal, &edtViagemPrincipal_HoraSaida),
            grupo("grpViagemVinculada", "  Viagem vinculada  ", SVinculada, &edtViagemVinculada_HoraSaida),
        }});
    // clang-format on
    for (TKyDBComboEdit* e : {edtViagemPrincipal_HoraSaida, edtViagemVinculada_HoraSaida})
        VincularServico<TLocalizarViagem>(e->Button());
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    mniConfirmar = AdicionarComandoMenu("mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); });
    popMestre->insertSeparator(mniSepAjuda);
    mniMesclarHorarios =
        AdicionarComandoMenu("mniMesclarHorarios", "Mesclar horários", [this] { mniMesclarHorariosClick(); });
    mniLiberarPoltronas = AdicionarComandoMenu("mniLiberarPoltronas", "Liberar poltronas dos dois horários",
                                               [this] { mniLiberarPoltronasClick(); });
    // The merge cancels the linked trip through the trips subsystem.
    VincularServico<TAdicionarSituacaoViagem>(mniMesclarHorarios);

    // The situation page below takes dtsSituacao as its source, so the detail is created before
    // that page. Its rows belong to the link through ViagemVinculo_Id.
    dsSituacao = CriarDetalhe("Situacao", dtsSituacao, QStringLiteral("ViagemVinculo_Id"));
    // clang-format off
    pagSituacao = MontarPagina(this, {.Name = "pagSituacao", .Title = "Situação",
        .Subtitle = "Histórico de situações do vínculo.", .Source = dtsSituacao,
        .Rows = {{.Kind = ckGrid, .Name = "grdSituacao", .Into = &grdSituacao}}});
    // clang-format on
    grdSituacao->setReadOnly(true);
}

// The situation page opens and closes its dataset through its link, so the history may be closed
// at any given moment; Recarregar allows for that.
void TFAberturaHorarioEmX::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagSituacao, {dsSituacao}, {paOpen, paClose});
    Preparar();
}

// Describes the fields and hooks first and opens the master last. The initial filter asks for a
// null key, which matches no stored link, so the form starts empty until the user inserts a link
// or finds one.
void TFAberturaHorarioEmX::Preparar()
{
    TFBaseAssDBMap::Preparar();
    TEvento& evento = GetEvento();
    const TKyMetaFieldFlags escrito = ffInsert | ffModify | ffRequired | ffHistory;
    // The situation is not a column of the link but an SQL expression worked out for its id. The
    // local array keeps the text alive while Describe reads the raw pointer.
    const QByteArray situacao = SqlSituacaoVinculo(QStringLiteral("ViagemVinculo.Id")).toUtf8();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "ViagemVinculo",
        .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = ViagemVinculo.Usuario_Id "
                 "LEFT JOIN Viagem AS ViagemPrincipal ON ViagemPrincipal.Id = ViagemVinculo.Viagem_Id_Principal "
                 "LEFT JOIN Horario AS HorarioViagemPrincipal ON HorarioViagemPrincipal.Id = ViagemPrincipal.Horario_Id "
                 "LEFT JOIN Linha AS LinhaViagemPrincipal ON LinhaViagemPrincipal.Id = HorarioViagemPrincipal.Linha_Id "
                 "LEFT JOIN Viagem AS ViagemVinculada ON ViagemVinculada.Id = ViagemVinculo.Viagem_Id_Vinculada "
                 "LEFT JOIN Horario AS HorarioViagemVinculo ON HorarioViagemVinculo.Id = ViagemVinculada.Horario_Id "
                 "LEFT JOIN Linha AS LinhaViagemVinculo ON LinhaViagemVinculo.Id = HorarioViagemVinculo.Linha_Id",
        .Filter = "ViagemVinculo.Id IS NULL", .Order = "ViagemVinculo.Id"}, {
        {.FieldName = "Id", .Origin = "ViagemVinculo.Id", .DataType = ftInteger, .DisplayLabel = "Id",
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "DataRegistro", .Origin = "ViagemVinculo.DataHoraRegistro", .DataType = ftDateTime,
         .DisplayLabel = "Data registro", .DefaultValue = "{KySession.SQLDateTime}", .Flags = ffInsert | ffModify},
        {.FieldName = "Usuario_Id", .Origin = "ViagemVinculo.Usuario_Id", .DataType = ftInteger,
         .DefaultValue = "{KySession.Usuario_Id}", .Flags = escrito | ffHide},
        {.FieldName = "Usuarios_Login", .Origin = "Usuarios.Login", .DataType = ftString,
         .DisplayLabel = "Nome do usuário", .DefaultValue = "{KySession.Usuario_Login}", .Flags = TKyMetaFieldFlags{}},
        {.FieldName = "Confirmado", .Origin = "ViagemVinculo.Confirmado", .DataType = ftInteger, .Alignment = faLeft,
         .DisplayLabel = "Confirmada?", .DefaultValue = 0, .Flags = escrito,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento)},
        {.FieldName = "Situacao", .Origin = situacao.constData(), .DataType = ftString, .DisplayLabel = "Situação",
         .DefaultValue = "Normal", .Flags = ffReadOnly},
    });
    // clang-format on
    // The two trips' fields alike, under the aliases of the joins above.
    const auto viagem = [this](const QString& Grupo, const char* Coluna, const char* Viagem, const char* Horario,
                               const char* Linha) {
        // For ViagemVinculada these give ViagemVinculada_Id, ViagemVinculada_Linha and so on. They
        // are named locals because AddFields receives pointers into them.
        const QByteArray id = Nome(Grupo, "_Id"), linha = Nome(Grupo, "_Linha"), data = Nome(Grupo, "_DataSaida"),
                         hora = Nome(Grupo, "_HoraSaida"), sentido = Nome(Grupo, "_Sentido");
        // The direction becomes '1' for 'Ida' and '2' for anything else. A null direction, as when
        // no trip is joined, also gives '2', since IF treats a null comparison as false.
        // LocalizarViagemGrupo repeats this coding for a picked trip, so the two must agree.
        const QByteArray origemLinha = QByteArray(Linha) + ".Codigo", origemData = QByteArray(Viagem) + ".DataSaida",
                         origemHora = QByteArray(Viagem) + ".HoraSaida",
                         origemSentido = "IF(" + QByteArray(Horario) + ".Sentido = 'Ida', '1', '2')";
        // clang-format off
        dsMestre->Metadata().AddFields({
            {.FieldName = id.constData(), .Origin = Coluna, .DataType = ftInteger, .DisplayLabel = "Viagem",
             .Flags = ffInsert | ffModify | ffRequired | ffHistory,
             .OnSetText = [this, Grupo](Field&, const QString& Texto) { ViagemSetText(Grupo, Texto); }},
            {.FieldName = linha.constData(), .Origin = origemLinha.constData(), .DataType = ftString,
             .DisplayLabel = "Linha", .Flags = ffReadOnly},
            {.FieldName = data.constData(), .Origin = origemData.constData(), .DataType = ftDate,
             .DisplayLabel = "Data da saída", .Flags = ffReadOnly},
            {.FieldName = hora.constData(), .Origin = origemHora.constData(), .DataType = ftTime,
             .DisplayFormat = "hh:nn", .DisplayLabel = "Hora saída", .Flags = ffReadOnly},
            {.FieldName = sentido.constData(), .Origin = origemSentido.constData(), .DataType = ftString,
             .Flags = ffReadOnly | ffHide},
        });
        // clang-format on
    };
    // The aliases must match the joins exactly, and they are not uniform: the linked trip is
    // ViagemVinculada, but its schedule and line end in ViagemVinculo. That is why they are passed
    // in rather than built from the group.
    viagem(SPrincipal, "ViagemVinculo.Viagem_Id_Principal", "ViagemPrincipal", "HorarioViagemPrincipal",
           "LinhaViagemPrincipal");
    viagem(SVinculada, "ViagemVinculo.Viagem_Id_Vinculada", "ViagemVinculada", "HorarioViagemVinculo",
           "LinhaViagemVinculo");

    // The checks, and a confirmation's own lock and situation, inside the post's transaction: what
    // they read still holds when the row is written.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // A delete needs neither the lock nor the check of the two trips.
        if (kind == ukDelete)
            return;
        SqlConnection& c = *dsMestre->Connection();
        // Applies to a stored row alone, as a new link has nothing to lock yet. Confirmado is
        // taken from what TravarVinculo returns because the record in memory already holds the 1
        // being posted and could not show that someone else confirmed first.
        if (FConfirmando && kind == ukModify
            && TravarVinculo(c, dsMestre->FieldByName(QStringLiteral("Id")).AsInteger()).Confirmado)
            RaiseError(QStringLiteral("Este registro já foi confirmado."));
        // Runs for each insert and change, confirming or not, with the trip ids as they are about
        // to be written.
        VerificarVinculo(c, dsMestre->FieldByName(QStringLiteral("ViagemPrincipal_Id")).AsInteger(),
                         dsMestre->FieldByName(QStringLiteral("ViagemVinculada_Id")).AsInteger());
    };
    dsMestre->AfterUpdate = [this](DataSet&, TUpdateKind kind) {
        // The situation row refers to the link's Id, so it has to follow the link's own row. An
        // ordinary save adds no situation here.
        if (FConfirmando && kind != ukDelete)
            IncluirSituacaoVinculo(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(),
                                   QStringLiteral("Normal"));
    };

    // clang-format off
    dsSituacao->Metadata().Describe({.TableName = "ViagemVinculoSituacao",
        .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = ViagemVinculoSituacao.Usuario_Id",
        .Order = "ViagemVinculoSituacao.Id"}, {
        {.FieldName = "Id", .Origin = "ViagemVinculoSituacao.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ViagemVinculo_Id", .Origin = "ViagemVinculoSituacao.ViagemVinculo_Id", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Situacao", .Origin = "ViagemVinculoSituacao.Situacao", .DataType = ftString,
         .DisplayLabel = "Situação", .DisplayWidth = 20, .Flags = ffReadOnly},
        {.FieldName = "DataHoraRegistro", .Origin = "ViagemVinculoSituacao.DataHoraRegistro", .DataType = ftDateTime,
         .DisplayLabel = "Data", .DisplayWidth = 18, .Flags = ffReadOnly},
        {.FieldName = "Usuarios_Login", .Origin = "Usuarios.Login", .DataType = ftString, .DisplayLabel = "Usuário",
         .DisplayWidth = 25, .Flags = ffReadOnly},
        {.FieldName = "Obs", .Origin = "ViagemVinculoSituacao.Obs", .DataType = ftString,
         .DisplayLabel = "Observação", .DisplayWidth = 17, .Flags = ffReadOnly},
    });
    // clang-format on
    dsSituacao->AfterOpen = [this](DataSet&) { dsSituacao->Last(); };
    // Comes last so that the fields, joins and hooks are in place before the first query.
    dsMestre->Open();
}

// Maximizes when the main page is the one in view. The flag is added with OR, which keeps the
// window's other state bits.
void TFAberturaHorarioEmX::FormShow()
{
    TFBaseAssDBMap::FormShow();
    if (Assistente->activePage() == pagMestre)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Maximizes again on a return to the main page; moving to the other page leaves the window state
// alone here.
void TFAberturaHorarioEmX::AssistenteActivePageChanged()
{
    TFBaseAssDBMap::AssistenteActivePageChanged();
    if (Assistente->activePage() == pagMestre)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Writes the id together with the line, date, time and direction, so that the details on screen
// belong to the trip whose id is stored. The last four come from joins, and a changed id alone
// would leave them showing the former trip. Null variants clear the group.
void TFAberturaHorarioEmX::PreencherViagem(const QString& Grupo, const Variant& Id, const Variant& Linha,
                                           const Variant& DataSaida, const Variant& HoraSaida, const Variant& Sentido)
{
    const QByteArray id = Nome(Grupo, "_Id"), linha = Nome(Grupo, "_Linha"), data = Nome(Grupo, "_DataSaida"),
                     hora = Nome(Grupo, "_HoraSaida"), sentido = Nome(Grupo, "_Sentido");
    PreencherDaBusca(*dsMestre, {{id.constData(), Id},
                                 {linha.constData(), Linha},
                                 {data.constData(), DataSaida},
                                 {hora.constData(), HoraSaida},
                                 {sentido.constData(), Sentido}});
}

// Handles the typed id of either trip. Blank text clears the group, text that is not a number
// raises an error, an unknown id changes nothing, and a known one fills the group from the
// database.
void TFAberturaHorarioEmX::ViagemSetText(const QString& Grupo, const QString& Texto)
{
    const QString t = Texto.trimmed();
    if (t.isEmpty()) {
        PreencherViagem(Grupo, Variant(), Variant(), Variant(), Variant(), Variant());
        return;
    }
    Field& campo = dsMestre->FieldByName(QString::fromLatin1(Nome(Grupo, "_Id")));
    const std::optional<int> id = TryStrToInt(t);
    // The error has to leave the method, because *id is read just below. With the label Viagem the
    // message reads "Valor inválido no campo 'Viagem'".
    if (!id)
        RaiseFieldErrorFmt(&campo, QStringLiteral("Valor inválido no campo '%s'"), {campo.DisplayLabel()});
    const TPartidaViagem p = LerPartidaViagem(*dsMestre->Connection(), *id);
    // An id of no trip leaves the record as it was.
    if (!p.Existe)
        return;
    PreencherViagem(Grupo, Variant(*id), Variant(p.Linha_Codigo), p.DataSaida, p.HoraSaida, Variant(p.Sentido));
}

// Opens the find dialog with what the record already knows, then fills the group from the chosen
// trip. Cancelling leaves the record untouched.
void TFAberturaHorarioEmX::LocalizarViagemGrupo(const QString& Grupo)
{
    TViagem v;
    // The line is taken from the principal trip for both groups, whereas the date and time come
    // from the group being searched.
    v.Linha.Codigo = dsMestre->FieldByName(QStringLiteral("ViagemPrincipal_Linha")).AsString();
    const Field& data = dsMestre->FieldByName(QString::fromLatin1(Nome(Grupo, "_DataSaida")));
    const Field& hora = dsMestre->FieldByName(QString::fromLatin1(Nome(Grupo, "_HoraSaida")));
    // A null date or time is not copied, so the search keeps the starting value of a new TViagem.
    if (!data.IsNull())
        v.DataSaida = data.AsDateTime();
    if (!hora.IsNull())
        v.HoraSaida = hora.AsDateTime();
    if (!TServico<TLocalizarViagem>::Obter().Localizar(v, QString()))
        return;
    // The date and time parts are split off because the group keeps them in separate date and time
    // fields. The direction is coded as in the SQL of Preparar, 'Ida' as 1 and the rest as 2.
    PreencherViagem(Grupo, Variant(v.Id), Variant(v.Linha.Codigo), Variant(v.DataSaida.datePart()),
                    Variant(v.HoraSaida.timePart()),
                    Variant(v.Horario_Sentido == QLatin1String("Ida") ? QStringLiteral("1") : QStringLiteral("2")));
}

// Shows the link chosen in the search by filtering on its id; choosing 42 gives ViagemVinculo.Id =
// 42. A cancelled search keeps the current record.
void TFAberturaHorarioEmX::navMestreLocalizarClick()
{
    int id = 0;
    if (!GetBusca().VinculoHorarioEmX(id))
        return;
    Filtrar(dsMestre, QStringLiteral("ViagemVinculo.Id = ") + QString::number(id));
}

// Gives the release and merge commands the id they work on. The record is checked before the Id is
// read, so a refusal stops the command before it touches the database.
int TFAberturaHorarioEmX::VinculoSalvo()
{
    VerificarRegistro();
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

// Brings back what was changed outside the dataset's own fields, such as the situation, which the
// query computes. The history is reopened if it was open, and its AfterOpen then moves to the last
// row; if closed, it is left for its page to open.
void TFAberturaHorarioEmX::Recarregar()
{
    dsMestre->RefreshRecord();
    if (dsSituacao->Active()) {
        dsSituacao->Close();
        dsSituacao->Open();
    }
}

// Sets Confirmado to 1 and posts, leaving the locking, checks and situation row to the update
// hooks, so they share the post's transaction.
void TFAberturaHorarioEmX::mniConfirmarClick()
{
    if (!PerguntaNao(QStringLiteral("Deseja confirmar o vinculo dos horários?")))
        return;
    // An empty dataset is accepted while inserting, so a new link can be saved and confirmed in
    // one post.
    if (!dsMestre->Active() || (dsMestre->IsEmpty() && dsMestre->State() != TDataSetState::dsInsert))
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    // Must be read before EnsureEditing, after which it could no longer tell the user's own edit
    // from one started here.
    const bool editando = dsMestre->IsEditing();
    Field& confirmado = dsMestre->FieldByName(QStringLiteral("Confirmado"));
    const Variant antes = confirmado.Value();
    // Read by BeforeUpdate and AfterUpdate during Post. It is reset on both the failing and the
    // normal way out; left on, the next ordinary save would be treated as a confirmation and add a
    // situation.
    FConfirmando = true;
    try {
        dsMestre->EnsureEditing();
        confirmado.setAsInteger(1);
        dsMestre->Post();
    } catch (...) {
        FConfirmando = false;
        // A refused confirmation leaves no pending Confirmado 1, which a later post would write
        // without its situation.
        if (dsMestre->IsEditing()) {
            // If the user was already editing, Confirmado alone goes back to its earlier value,
            // say 0, and the other unsaved changes remain. Otherwise the edit was started here and
            // is dropped whole.
            if (editando)
                dsMestre->ForceValue(confirmado, antes);
            else
                dsMestre->Cancel();
        }
        throw;
    }
    FConfirmando = false;
    Recarregar();
}

// Asks the database for the current situation, not the loaded record, and refuses a merged link
// before putting the question. The record is reloaded when LiberarPoltronasVinculo reports true.
void TFAberturaHorarioEmX::mniLiberarPoltronasClick()
{
    const int id = VinculoSalvo();
    SqlConnection& c = *dsMestre->Connection();
    if (SituacaoVinculo(c, id) == QLatin1String("Mesclado"))
        RaiseError(QStringLiteral("Horários já mesclados."));
    if (!PerguntaNao(QStringLiteral("Deseja liberar as poltronas dos dois horários?")))
        return;
    if (LiberarPoltronasVinculo(c, id))
        Recarregar();
}

// VinculoSalvo runs first as the argument, so the merge starts with the id of a checked record. A
// false result skips the reload.
void TFAberturaHorarioEmX::mniMesclarHorariosClick()
{
    if (MesclarVinculo(VinculoSalvo()))
        Recarregar();
}

TFAberturaHorarioEmX* ExibirAberturaHorarioEmX()
{
    TFAberturaHorarioEmX* form = CreateForm<TFAberturaHorarioEmX>(nullptr);
    BringFormToFront(form);
    return form;
}
