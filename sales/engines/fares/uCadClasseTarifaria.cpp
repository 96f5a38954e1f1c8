/*
 * Maintains one fare class at a time: the master record on the first page, and its lines,
 * itineraries and situation history as detail datasets on pages of their own. The constructor
 * builds datasets, pages and menu commands; FormCreate then ties pages to datasets and calls
 * Preparar, which describes the fields, installs the handlers and opens the master.
 * VerificarAlterar guards edits and deletions when they start, and the writes of the class, its
 * lines and itineraries once more. MudarSituacao changes Confirmado in both directions, and
 * eVoltarPendente lets its reopening past that same guard.
 */
#include "uCadClasseTarifaria.h"

#include "ClassesTarifarias.h"
#include "DataModule.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "SqlTransaction.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>

#include <utility>

namespace cadClasseTarifaria {

const QString SMsgConfirmar = QStringLiteral("Esta operação confirma o registro.\r"
                                             "Não será possível alterá-lo ou excluí-lo após a confirmação.\r"
                                             "\r"
                                             "Confirma o registro agora?");
const QString SMsgVoltarPendente = QStringLiteral("Voltar este registro pendente?");
const QString SMsgFinalMenorInicial = QStringLiteral("Data de vigência final menor que inicial");
const QString SMsgFinalMenorAtual = QStringLiteral("Data de vigência final menor que atual");

// Leaves ffRequired out, so a field that must be filled adds it beside this constant, as Descricao
// does.
const TKyMetaFieldFlags kClasseGravado = ffInsert | ffModify | ffHistory;
// The class's id in a detail row: written once, from the master.
const TKyMetaFieldFlags kClasseDoMestre = ffInsert | ffReadOnly | ffHide | ffHistory;

} // namespace cadClasseTarifaria

TfrmCadClasseTarifaria::TfrmCadClasseTarifaria(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    using namespace cadClasseTarifaria;
    setObjectName(QStringLiteral("frmCadClasseTarifaria"));
    setWindowTitle(QStringLiteral("Classe tarifária"));
    setMinimumSize(640, 440);
    TKyDBEdit* edtClasseLight = nullptr;
    TKyDBEdit* edtClasseStandard = nullptr;
    TKyDBEdit* edtClassePremium = nullptr;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção da classe tarifária.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDataHoraRegistro", .Field = "DataHoraRegistro",
             .Caption = "Data e hora de registro", .Width = 18, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição",
             .CharCase = ecUpperCase, .Into = &edtDescricao},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckGroup, .Name = "grpClasses", .Caption = "Classes tarifárias", .Rows = {
                {.Kind = ckEdit, .Name = "edtClasseLight", .Field = "PercentualLight", .Caption = "Light (%)",
                 .Width = 8, .Into = &edtClasseLight},
                {.Kind = ckEdit, .Name = "edtClasseStandard", .Field = "PercentualStandard",
                 .Caption = "Standard (%)", .Width = 8, .Beside = true, .Into = &edtClasseStandard},
                {.Kind = ckEdit, .Name = "edtClassePremium", .Field = "PercentualPremium", .Caption = "Premium (%)",
                 .Width = 8, .Beside = true, .Into = &edtClassePremium},
            }},
            {.Kind = ckGroup, .Name = "grpVigencia", .Caption = "Vigência", .Rows = {
                {.Kind = ckEdit, .Name = "edtDataVigenciaInicial", .Field = "DataVigenciaInicial",
                 .Caption = "Data inicial", .Width = 12},
                {.Kind = ckEdit, .Name = "edtDataVigenciaFinal", .Field = "DataVigenciaFinal",
                 .Caption = "Data final", .Width = 12, .Beside = true},
            }},
            {.Kind = ckGroup, .Name = "grpTrecho", .Caption = "Trecho", .Rows = {
                {.Kind = ckComboBox, .Name = "cbxTipoTrecho", .Field = "TipoTrecho", .Caption = "Tipo de trecho",
                 .Width = 14, .Items = {"Estadual", "Federal", "Ambos"}, .Style = csDropDownList},
            }},
        }});
    // clang-format on
    setActiveControl(edtDescricao);
    // Two characters cap a percentage at 99, since 100 does not fit. A minus sign still does, as
    // in "-5", which is why dsMestreBeforePost checks the sign.
    for (TKyDBEdit* e : {edtClasseLight, edtClasseStandard, edtClassePremium})
        e->Editor()->setMaxLength(2);
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // Before the help item, which stays the menu's last.
    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    mniVoltarPendente =
        AdicionarComandoMenu("mniVoltarPendente", "Voltar pendente", [this] { mniVoltarPendenteClick(); });
    popMestre->insertSeparator(mniSepAjuda);

    // The details come before their pages: each call supplies the data source that MontarPagina
    // takes below as .Source. The last argument names the detail column that holds the class's id.
    dsClasseTarifariaLinha =
        CriarDetalhe("ClasseTarifariaLinha", dtsClasseTarifariaLinha, QStringLiteral("ClasseTarifaria_Id"));
    dsClasseTarifariaItinerario =
        CriarDetalhe("ClasseTarifariaItinerario", dtsClasseTarifariaItinerario, QStringLiteral("ClasseTarifaria_Id"));
    dsSituacao = CriarDetalhe("Situacao", dtsSituacao, QStringLiteral("ClasseTarifaria_Id"));
    const TSet<TKywwNavButtonStyle> botoes = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    pagLinha = MontarPagina(this, {.Name = "pagLinha",
                                   .Title = "Linha",
                                   .Subtitle = "Cadastro e manutenção de linhas no cadastro da classe tarifária.",
                                   .Source = dtsClasseTarifariaLinha,
                                   .Rows = {{.Kind = ckNavigator, .Name = "navLinha", .Buttons = botoes},
                                            {.Kind = ckGrid, .Name = "grdLinha", .Into = &grdLinha}}});
    pagItinerario = MontarPagina(this, {.Name = "pagItinerario",
                                        .Title = "Itinerário",
                                        .Subtitle = "Cadastro e manutenção de itinerários da classe tarifária.",
                                        .Source = dtsClasseTarifariaItinerario,
                                        .Rows = {{.Kind = ckNavigator, .Name = "navItinerario", .Buttons = botoes},
                                                 {.Kind = ckGrid, .Name = "grdItinerario", .Into = &grdItinerario}}});
    pagSituacao = MontarPagina(this, {.Name = "pagSituacao",
                                      .Title = "Situação",
                                      .Subtitle = "Situação do cadastro.",
                                      .Source = dtsSituacao,
                                      .Rows = {{.Kind = ckGrid, .Name = "grdSituacao", .Into = &grdSituacao}}});
    // The history can be read but not typed over: its rows come from MudarSituacao, together with
    // the change of Confirmado they record.
    grdSituacao->setReadOnly(true);
    grdLinha->OnEditButtonClick = [this](TDBGrid&) { grdLinhaEditButtonClick(); };
    grdItinerario->OnEditButtonClick = [this](TDBGrid&) { grdItinerarioEditButtonClick(); };
}

// Needs the pages and datasets built by the constructor. Preparar comes last because it opens the
// master, by which time the page links are in place.
void TfrmCadClasseTarifaria::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagLinha, {dsClasseTarifariaLinha}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagItinerario, {dsClasseTarifariaItinerario}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagSituacao, {dsSituacao}, {paOpen, paClose});
    Preparar();
}

// Describes the datasets, then installs the guards, and opens the master at the end, so that its
// first opening already finds fields and handlers. The details stay closed here; their page links
// open them.
void TfrmCadClasseTarifaria::Preparar()
{
    using namespace cadClasseTarifaria;
    TFBaseAssDBMap::Preparar();
    const auto data = [](Field& f, const QString& texto) { GetEvento().DataSetText(f, texto); };
    const auto simNao = [](Field& f, QString& texto, bool exibir) { GetEvento().BooleanGetText(f, texto, exibir); };
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // The filter asks for a null key, which no stored class has, so the form opens empty instead
    // of loading the whole table. navMestreLocalizarClick later filters by the chosen id.
    // Confirmado starts at 0, pending, and is read-only for the user; MudarSituacao changes it
    // through PostValue.
    dsMestre->Metadata().Describe(
        {.TableName = "ClasseTarifaria", .Filter = "ClasseTarifaria.Id IS NULL", .Order = "ClasseTarifaria.Id"},
        {
            {.FieldName = "Id", .Origin = "ClasseTarifaria.Id", .DataType = ftInteger, .DisplayWidth = 5,
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "DataHoraRegistro", .Origin = "ClasseTarifaria.DataHoraRegistro", .DataType = ftDateTime,
             .DisplayLabel = "Data e hora de registro", .DefaultValue = Variant(TDateTime::now()),
             .Flags = ffInsert | ffReadOnly | ffRequired},
            {.FieldName = "TipoTrecho", .Origin = "ClasseTarifaria.TipoTrecho", .DataType = ftString,
             .DisplayLabel = "Tipo do trecho", .DefaultValue = "Federal", .Flags = kClasseGravado | ffRequired},
            {.FieldName = "Descricao", .Origin = "ClasseTarifaria.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição", .Flags = kClasseGravado | ffRequired},
            {.FieldName = "Confirmado", .Origin = "ClasseTarifaria.Confirmado", .DataType = ftInteger,
             .Alignment = faLeft, .DisplayLabel = "Confirmado?", .DefaultValue = 0, .Flags = kClasseGravado | ffReadOnly,
             .OnGetText = simNao},
            {.FieldName = "PercentualLight", .Origin = "ClasseTarifaria.PercentualLight", .DataType = ftCurrency,
             .DisplayFormat = "#,##0%", .DisplayLabel = "Percentual classe tarifária light", .DefaultValue = 0,
             .Flags = kClasseGravado | ffRequired},
            {.FieldName = "PercentualStandard", .Origin = "ClasseTarifaria.PercentualStandard",
             .DataType = ftCurrency, .DisplayFormat = "#,##0%", .DisplayLabel = "Percentual classe tarifária standard",
             .DefaultValue = 0, .Flags = kClasseGravado | ffRequired},
            {.FieldName = "PercentualPremium", .Origin = "ClasseTarifaria.PercentualPremium", .DataType = ftCurrency,
             .DisplayFormat = "#,##0%", .DisplayLabel = "Percentual classe tarifária premium", .DefaultValue = 0,
             .Flags = kClasseGravado | ffRequired},
            {.FieldName = "DataVigenciaInicial", .Origin = "ClasseTarifaria.DataVigenciaInicial", .DataType = ftDate,
             .DisplayLabel = "Data vigência inicial", .Flags = kClasseGravado | ffRequired, .OnSetText = data},
            {.FieldName = "DataVigenciaFinal", .Origin = "ClasseTarifaria.DataVigenciaFinal", .DataType = ftDate,
             .DisplayLabel = "Data vigência final", .Flags = kClasseGravado, .OnSetText = data},
        });

    // Linha_Id is what gets stored; the code and description are joined for display. IFNULL
    // protects the description because CONCAT gives NULL as soon as one argument is NULL: a line
    // from SANTOS with no destination reads "SANTOS x " instead of blank. The LEFT JOINs keep a
    // row listed even when its line or one of the sections is not found.
    dsClasseTarifariaLinha->Metadata().Describe(
        {.TableName = "ClasseTarifariaLinha",
         .Joins = "LEFT JOIN Linha ON Linha.Id = ClasseTarifariaLinha.Linha_Id"
                  " LEFT JOIN Seccionamento LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id"
                  " LEFT JOIN Seccionamento LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id",
         .Order = "ClasseTarifariaLinha.Id"},
        {
            {.FieldName = "Id", .Origin = "ClasseTarifariaLinha.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "ClasseTarifaria_Id", .Origin = "ClasseTarifariaLinha.ClasseTarifaria_Id",
             .DataType = ftInteger, .Flags = kClasseDoMestre},
            {.FieldName = "Linha_Id", .Origin = "ClasseTarifariaLinha.Linha_Id", .DataType = ftInteger,
             .DisplayLabel = "Linha", .Flags = kClasseGravado | ffHide},
            {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .DisplayLabel = "Código",
             .DisplayWidth = 12, .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& texto) {
                 // The look-up is given the id, code and description fields together. Changing the
                 // code alone would leave Linha_Id, the stored column, on the former line.
                 GetEvento().LinhaSetText(*dsClasseTarifariaLinha, QStringLiteral("Linha_Id"),
                                          QStringLiteral("Linha_Codigo"), QStringLiteral("Linha_Descricao"), texto);
             }},
            {.FieldName = "Linha_Descricao", .Origin = "CONCAT(IFNULL(LinhaOrigem.Nome, ''), ' x ', IFNULL(LinhaDestino.Nome, ''))",
             .DataType = ftString, .DisplayLabel = "Descrição da linha", .DisplayWidth = 60, .Flags = ffReadOnly},
        });
    dsClasseTarifariaLinha->AfterOpen = [this](DataSet&) {
        grdLinha->SetButtonStyle(QStringLiteral("Linha_Codigo"), cbsEllipsis);
    };

    // Makes one OnSetText handler for each end of the itinerary: with "SeccFinal" it works on
    // SeccFinal_Id, SeccFinal_Codigo and SeccFinal_Nome. The inner lambda outlives this call and
    // keeps papel as a bare pointer, so pass a string literal, whose storage lasts for the whole
    // program.
    const auto secao = [this](const char* papel) {
        return [this, papel](Field&, const QString& texto) {
            const QString p = QString::fromLatin1(papel);
            GetEvento().SeccionamentoSetText(*dsClasseTarifariaItinerario, p + QStringLiteral("_Id"),
                                             p + QStringLiteral("_Codigo"), p + QStringLiteral("_Nome"), texto, false);
        };
    };
    // Seccionamento is joined twice, under one alias for each end. The id fields are called
    // SeccInicial_Id and SeccFinal_Id although their columns are named otherwise, because the
    // secao handlers and grdItinerarioEditButtonClick build field names as prefix plus _Id,
    // _Codigo or _Nome. Rows are sorted by the codes of the two ends, not by insertion.
    dsClasseTarifariaItinerario->Metadata().Describe(
        {.TableName = "ClasseTarifariaItinerario",
         .Joins = "LEFT JOIN Seccionamento SeccInicial ON SeccInicial.Id = ClasseTarifariaItinerario.Seccionamento_Id_Inicial"
                  " LEFT JOIN Seccionamento SeccFinal ON SeccFinal.Id = ClasseTarifariaItinerario.Seccionamento_Id_Final",
         .Order = "SeccInicial.Codigo, SeccFinal.Codigo"},
        {
            {.FieldName = "Id", .Origin = "ClasseTarifariaItinerario.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "ClasseTarifaria_Id", .Origin = "ClasseTarifariaItinerario.ClasseTarifaria_Id",
             .DataType = ftInteger, .Flags = kClasseDoMestre},
            {.FieldName = "SeccInicial_Id", .Origin = "ClasseTarifariaItinerario.Seccionamento_Id_Inicial",
             .DataType = ftInteger, .DisplayLabel = "Seccionamento inicial", .Flags = kClasseGravado | ffHide},
            {.FieldName = "SeccInicial_Codigo", .Origin = "SeccInicial.Codigo", .DataType = ftString,
             .DisplayLabel = "Origem", .DisplayWidth = 12, .Flags = ffRequired, .OnSetText = secao("SeccInicial")},
            {.FieldName = "SeccInicial_Nome", .Origin = "SeccInicial.Nome", .DataType = ftString,
             .DisplayLabel = "Nome", .DisplayWidth = 25, .Flags = ffReadOnly},
            {.FieldName = "SeccFinal_Id", .Origin = "ClasseTarifariaItinerario.Seccionamento_Id_Final",
             .DataType = ftInteger, .DisplayLabel = "Seccionamento final", .Flags = kClasseGravado | ffHide},
            {.FieldName = "SeccFinal_Codigo", .Origin = "SeccFinal.Codigo", .DataType = ftString,
             .DisplayLabel = "Destino", .DisplayWidth = 12, .Flags = ffRequired, .OnSetText = secao("SeccFinal")},
            {.FieldName = "SeccFinal_Nome", .Origin = "SeccFinal.Nome", .DataType = ftString,
             .DisplayLabel = "Nome", .DisplayWidth = 25, .Flags = ffReadOnly},
        });
    dsClasseTarifariaItinerario->AfterOpen = [this](DataSet&) {
        grdItinerario->SetButtonStyle(QStringLiteral("SeccInicial_Codigo"), cbsEllipsis);
        grdItinerario->SetButtonStyle(QStringLiteral("SeccFinal_Codigo"), cbsEllipsis);
    };

    // The time of a situation is the server's, the column's default: the insert leaves it out.
    dsSituacao->Metadata().Describe(
        {.TableName = "ClasseTarifariaSituacao",
         .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = ClasseTarifariaSituacao.Usuario_Id",
         .Order = "ClasseTarifariaSituacao.Id"},
        {
            {.FieldName = "Id", .Origin = "ClasseTarifariaSituacao.Id", .DataType = ftInteger,
             .Flags = ffKey | ffHide},
            {.FieldName = "ClasseTarifaria_Id", .Origin = "ClasseTarifariaSituacao.ClasseTarifaria_Id",
             .DataType = ftInteger, .Flags = kClasseGravado | ffHide},
            {.FieldName = "Usuario_Id", .Origin = "ClasseTarifariaSituacao.Usuario_Id", .DataType = ftInteger,
             .Flags = kClasseGravado | ffHide},
            {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Usuário",
             .DisplayWidth = 25, .Flags = ffReadOnly},
            {.FieldName = "Obs", .Origin = "ClasseTarifariaSituacao.Obs", .DataType = ftString,
             .DisplayLabel = "Observação", .DisplayWidth = 35, .Flags = kClasseGravado},
            {.FieldName = "DataHoraRegistro", .Origin = "ClasseTarifariaSituacao.DataHoraRegistro",
             .DataType = ftDateTime, .DisplayLabel = "Data hora", .DisplayWidth = 18, .Flags = ffModify | ffHistory},
        });
    // clang-format on

    // The edit guard before every change; again inside each write's own transaction, under the
    // class's lock, so that a class confirmed meanwhile at another workstation is refused.
    const auto guarda = [this](DataSet&) { VerificarAlterar(); };
    const auto guardaNaGravacao = [this](DataSet&, TUpdateKind) { VerificarAlterar(); };
    // BeforeInsert stays free on the master: when it fires, the class on screen is still the
    // current one, and if that were confirmed the guard would refuse to start a new class.
    dsMestre->BeforeEdit = guarda;
    dsMestre->BeforeUpdate = guardaNaGravacao;
    dsMestre->BeforePost = [this](DataSet&) { dsMestreBeforePost(); };
    // The class goes with its lines, itineraries and situations, in the delete's transaction.
    dsMestre->BeforeDelete = [this](DataSet&) {
        // The guard comes first, so that a confirmed class is refused before its detail rows are
        // touched.
        VerificarAlterar();
        ExcluirTudo({dsClasseTarifariaLinha, dsClasseTarifariaItinerario, dsSituacao});
    };
    // Adding a line or an itinerary also changes the class, hence the guard on BeforeInsert here.
    for (TKyZDataSet* ds : {dsClasseTarifariaLinha, dsClasseTarifariaItinerario}) {
        ds->BeforeInsert = guarda;
        ds->BeforeEdit = guarda;
        ds->BeforeDelete = guarda;
        ds->BeforeUpdate = guardaNaGravacao;
    }
    // BeforeInsert has no guard here: when MudarSituacao appends the row of a confirmation,
    // Confirmado is already 1, and the guard would refuse the very row that records it.
    dsSituacao->BeforeEdit = guarda;
    dsSituacao->BeforeDelete = guarda;
    dsMestre->Open();
}

int TfrmCadClasseTarifaria::ClasseAtual() const
{
    // Closed and empty are tested first, so the id is read just from a current row. A class being
    // inserted gives 0 because no stored row stands behind it yet.
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName("Id").AsInteger();
}

void TfrmCadClasseTarifaria::VerificarAlterar()
{
    // Set by MudarSituacao around a single post, when the stored class is still confirmed and the
    // check below would throw.
    if (eVoltarPendente)
        return;
    try {
        // The id comes from the master even when a detail's event calls this, so a line or
        // itinerary is judged by the state of its class.
        VerificarClasseTarifariaPendente(*dsMestre->Connection(), ClasseAtual());
    } catch (...) {
        // The screen shows the class as it is stored now.
        if (dsMestre->State() == TDataSetState::dsBrowse && !dsMestre->Connection()->InTransaction())
            dsMestre->RefreshRecord();
        // Passed on so that the event that called the guard fails and the change does not go
        // ahead. The refresh is skipped while the row is being edited, where it could overwrite
        // typed values, and inside a transaction; MudarSituacao, for one, refreshes after its own
        // is over.
        throw;
    }
}

void TfrmCadClasseTarifaria::dsMestreBeforePost()
{
    using namespace cadClasseTarifaria;
    const Field& inicial = dsMestre->FieldByName("DataVigenciaInicial");
    const Field& final = dsMestre->FieldByName("DataVigenciaFinal");
    // datePart() drops the time, so a period may start and end on the same day: from the 10th to
    // the 10th passes, from the 10th to the 9th is refused. An empty final date is refused too,
    // with the same message, once the initial one is filled.
    if (!inicial.IsNull() && (final.IsNull() || final.AsDateTime().datePart() < inicial.AsDateTime().datePart()))
        RaiseError(SMsgFinalMenorInicial);
    // Today is taken from the database server, not from the workstation's clock. A final date of
    // yesterday is refused, today's still passes. The null test keeps AsDateTime() off an empty
    // date when the initial one is empty as well.
    if (!final.IsNull()
        && final.AsDateTime().datePart()
               < KyScalar(*dsMestre->Connection(), QStringLiteral("SELECT CURRENT_DATE")).toDateTime().datePart())
        RaiseError(SMsgFinalMenorAtual);
    for (const char* classe : {"light", "standard", "premium"}) {
        const QString nome = QString::fromLatin1(classe);
        // Builds the field name from the word shown in the message: "light" gives
        // "PercentualLight". A class added to the list needs a field that follows this pattern.
        Field& percentual = dsMestre->FieldByName(QStringLiteral("Percentual") + nome.left(1).toUpper() + nome.mid(1));
        if (percentual.AsCurrency() < Currency())
            RaiseFieldError(&percentual, QStringLiteral("Não é possível informar o percentual %1 negativo.").arg(nome));
    }
}

void TfrmCadClasseTarifaria::MudarSituacao(const QString& Pergunta, int Confirmado, const QString& Obs)
{
    VerificarRegistro();
    // The || stops at the first refusal: without a Yes the password dialog does not open. No is
    // the default button, so a stray Enter changes nothing.
    if (MessageDlgDef(Pergunta, mtWarning, {mbYes, mbNo}, mbNo) != mrYes || !ExecutarConfSenhaDlg())
        return;
    SqlConnection& c = *dsMestre->Connection();
    const int classe = ClasseAtual();
    // dsSituacao is open or closed depending on its page. The state is kept so that the method can
    // leave the dataset as it found it, on success and on failure.
    const bool situacaoAberta = dsSituacao->Active();
    try {
        // Lives inside the try block, so it is destroyed before the catch body runs, and the
        // refreshes there read the stored state, not the one being undone.
        SqlTransaction tx(c);
        // Confirming and reopening each have their own precondition. Neither call returns anything
        // that is looked at, so a refusal arrives as an exception and skips the post and the
        // append below.
        if (Confirmado == 1)
            VerificarConsistenciaClasseTarifaria(c, classe);
        else
            VerificarClasseTarifariaConfirmada(c, classe);
        {
            // Reopening posts a class the guard would refuse; back in force whatever happens.
            QScopedValueRollback<bool> reabrindo(eVoltarPendente, Confirmado == 0);
            // With Confirmado 1 the flag is set to false and the guard still runs on this post;
            // with 0 it is true for this post and no longer.
            dsMestre->PostValue(QStringLiteral("Confirmado"), Variant(Confirmado));
        }
        if (!situacaoAberta)
            dsSituacao->Open();
        dsSituacao->Append();
        dsSituacao->ForceValue(QStringLiteral("Usuario_Id"),
                               Variant(GetSession().GetAsInteger(QStringLiteral("Usuario_Id"))));
        dsSituacao->ForceValue(QStringLiteral("Obs"), Variant(Obs));
        dsSituacao->Post();
        tx.commit();
    } catch (...) {
        // Nothing was kept: the rows on screen go back to what is stored.
        for (TKyZDataSet* ds : {dsMestre, dsSituacao})
            if (ds->IsEditing())
                ds->Cancel();
        // The row on screen may already hold the new Confirmado, which was not kept.
        dsMestre->RefreshRecord();
        if (!situacaoAberta)
            dsSituacao->Close();
        else
            dsSituacao->RefreshAll();
        throw;
    }
    // Read again after the commit, because the new row's time is set by the server and the user's
    // name comes through a join.
    if (situacaoAberta)
        dsSituacao->RefreshAll();
    else
        dsSituacao->Close();
}

void TfrmCadClasseTarifaria::mniConfirmarClick()
{
    MudarSituacao(cadClasseTarifaria::SMsgConfirmar, 1, QStringLiteral("Confirmado"));
}

void TfrmCadClasseTarifaria::mniVoltarPendenteClick()
{
    // The 0 is what raises eVoltarPendente for the post and selects the check made before
    // reopening; the last text becomes the Obs of the situation row.
    MudarSituacao(cadClasseTarifaria::SMsgVoltarPendente, 0, QStringLiteral("Pendente"));
}

void TfrmCadClasseTarifaria::navMestreLocalizarClick()
{
    TClasseTarifaria c;
    // A cancelled search leaves the current class on screen. Otherwise, for class 12, the filter
    // becomes ClasseTarifaria.Id = 12 and the master holds that one row.
    if (GetBusca().ClasseTarifaria(c))
        Filtrar(dsMestre, QStringLiteral("ClasseTarifaria.Id = ") + QString::number(c.Id));
}

void TfrmCadClasseTarifaria::grdLinhaEditButtonClick()
{
    TLinha l;
    // The column test comes first, so the search window opens just for the code column. Id, code
    // and description are filled together, from the same search result.
    if (BuscaNaColuna(*grdLinha, "Linha_Codigo") && GetBusca().Linha(l, false))
        PreencherDaBusca(*dsClasseTarifariaLinha, {{"Linha_Id", Variant(l.Id)},
                                                   {"Linha_Codigo", Variant(l.Codigo)},
                                                   {"Linha_Descricao", Variant(l.Descricao)}});
}

void TfrmCadClasseTarifaria::grdItinerarioEditButtonClick()
{
    // Both ends share this handler, so the loop looks for the clicked one: a column that does not
    // match moves on to the other end, while a cancelled search or a completed fill ends the
    // method.
    for (const char* papel : {"SeccInicial", "SeccFinal"}) {
        const QByteArray codigo = QByteArray(papel) + "_Codigo";
        TSeccionamento s;
        if (!BuscaNaColuna(*grdItinerario, codigo.constData()))
            continue;
        if (!GetBusca().Seccionamento(s, false))
            return;
        // Kept in named arrays because the list below holds bare pointers from constData(), which
        // must stay valid until PreencherDaBusca returns.
        const QByteArray id = QByteArray(papel) + "_Id";
        const QByteArray nome = QByteArray(papel) + "_Nome";
        PreencherDaBusca(*dsClasseTarifariaItinerario, {{id.constData(), Variant(s.Id)},
                                                        {codigo.constData(), Variant(s.Codigo)},
                                                        {nome.constData(), Variant(s.Nome)}});
        return;
    }
}

TfrmCadClasseTarifaria* ExibirCadClasseTarifaria()
{
    return ShowForm<TfrmCadClasseTarifaria>(nullptr);
}
