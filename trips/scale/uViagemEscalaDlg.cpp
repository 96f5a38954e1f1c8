/*
 * Shows the modal windows that edit, cancel or pair up the scale entries of one trip, and saves
 * what they collect when they close with Ok. There are two ways of saving. The windows derived
 * from TFViagemEscalaDlg work on the current row of a dataset held by the scale form: controls and
 * searches fill its fields, and the close query posts or cancels it. The driver cancellation and
 * the driver pair keep their choices in members of the window and write them through escala
 * functions on DM->Connection. The Executar functions hand each window its data after construction
 * and before ShowModal, an order the callbacks and checks depend on.
 */
#include "uViagemEscalaDlg.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyExtCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uParametro.h"
#include "uViagemEscala.h"

#include <QRadioButton>

#include <deque>
#include <memory>

namespace {

// Shared by the row windows, the cancellation and the second page of the driver pair; the pair's
// first page has its own text because the user moves on from it with Avançar.
const char* const SSubtituloOkEscala = "Informe os dados solicitados e clique em Ok para confirmar.";

// A stop of the scale's current trip picked in the search, put into the row.
void BuscarParadaEscala(TFViagemEscala* e, TKyZDataSet* ds, const char* id, const char* codigo, const char* nome)
{
    // The id, code and name always come from the same picked stop, so the row cannot show one stop
    // and store another. The search is limited to the stops of the trip that is current when the
    // button is clicked.
    TViagemItem item;
    // A search closed without a choice leaves the row as it was, without even putting it in edit.
    if (!GetBusca().ViagemItem(item, e->ViagemAtual()))
        return;
    // A row already in edit keeps its pending changes; Edit is called only when a pick is the
    // first change to the row.
    if (!ds->IsEditing())
        ds->Edit();
    ds->ForceValue(QLatin1String(id), item.Id);
    ds->ForceValue(QLatin1String(codigo), item.Seccionamento.Codigo);
    ds->ForceValue(QLatin1String(nome), item.Seccionamento.Nome);
}

// Fills four fields whose names are built from the prefix: "Motorista" gives Motorista_Id,
// Motorista_Codigo, Motorista_NomeUsual and Motorista_CPF. A dataset passed here must have all
// four. The filter is a condition the search applies, so drivers and conductors share this code
// with different rules.
void BuscarFuncionarioEscala(TKyZDataSet* ds, const char* prefixo, const QString& filtro)
{
    TFuncionario f;
    if (!GetBusca().Funcionario(f, false, filtro))
        return;
    if (!ds->IsEditing())
        ds->Edit();
    const QString p = QString::fromLatin1(prefixo);
    ds->ForceValue(p + QStringLiteral("_Id"), f.Id);
    ds->ForceValue(p + QStringLiteral("_Codigo"), f.Codigo);
    ds->ForceValue(p + QStringLiteral("_NomeUsual"), f.NomeUsual);
    // A missing CPF is stored as null rather than as an empty text.
    ds->ForceValue(p + QStringLiteral("_CPF"), f.CPF.isEmpty() ? Variant::null() : Variant(f.CPF));
}

// A group of a code with its search and its read-only name.
TKyLayoutRow GrupoCodigoNome(const char* titulo, const char* codigo, const char* nome, const char* edtCodigo,
                             const char* edtNome, TNotifyEvent busca)
{
    // Only the code takes part in the tab order. The name is read-only because it is filled by the
    // search together with the id; typing it would separate it from the record it describes.
    return {.Kind = ckGroup,
            .Caption = titulo,
            .Rows = {{.Kind = ckComboEdit,
                      .Name = edtCodigo,
                      .Field = codigo,
                      .Caption = "Código",
                      .Width = 8,
                      .OnButtonClick = std::move(busca)},
                     {.Kind = ckEdit,
                      .Name = edtNome,
                      .Field = nome,
                      .Caption = "Nome",
                      .Beside = true,
                      .ReadOnly = true,
                      .TabStop = false}}};
}

// Creates a row window and gives it the scale and the dataset before anything can close it, since
// the close query decides by FDataSet whether there is a row to post. The returned pointer owns
// the window, which is destroyed when the calling Executar function ends.
template <typename T> std::unique_ptr<T> CriarDlgEscala(TFViagemEscala* Escala, TKyZDataSet* DS)
{
    std::unique_ptr<T> dlg(CreateForm<T>());
    dlg->FEscala = Escala;
    dlg->FDataSet = DS;
    return dlg;
}

// Shows the window and makes sure the row is not left pending afterwards. FDataSet must be set,
// because it is used here without a null test. After a successful Post the row is no longer in
// edit, so the Cancel below does nothing to saved data.
template <typename T> void ExecutarDlgEscala(std::unique_ptr<T>& dlg)
{
    dlg->ShowModal();
    // A window closed without its close question leaves no row in edit.
    if (dlg->FDataSet->IsEditing())
        dlg->FDataSet->Cancel();
}

} // namespace

// Sets what the row windows have in common. The page's controls are not built here: they need the
// scale's data source, which the Executar functions supply once the window exists.
TFViagemEscalaDlg::TFViagemEscalaDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    pagMestre->setSubtitle(QString::fromUtf8(SSubtituloOkEscala));
    resize(520, 330);
}

// Turns the way the window was closed into the fate of the row: Ok checks and posts it, any other
// result cancels it. The base class runs first and can refuse the close, in which case the row
// stays in edit for the user to go on.
void TFViagemEscalaDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    // With no dataset, or with a row nobody has changed, there is nothing to save or undo, so Ok
    // simply closes.
    if (!CanClose || !FDataSet || !FDataSet->IsEditing())
        return;
    // Verificar must come before Post: it reports a problem by raising an error, which skips the
    // Post and leaves the typed values in the row.
    if (ModalResult() == mrOk) {
        Verificar();
        FDataSet->Post();
    } else
        FDataSet->Cancel();
}

// The page title is not set here because it carries the type of scale, known only to
// ExecutarViagemMotoristaDlg.
TFViagemMotoristaDlg::TFViagemMotoristaDlg(QWidget* AOwner) : TFViagemEscalaDlg(AOwner)
{
    setObjectName(QStringLiteral("FViagemMotoristaDlg"));
    setWindowTitle(QStringLiteral("Escala de motorista"));
}

TFViagemCobradorDlg::TFViagemCobradorDlg(QWidget* AOwner) : TFViagemEscalaDlg(AOwner)
{
    setObjectName(QStringLiteral("FViagemCobradorDlg"));
    setWindowTitle(QStringLiteral("Escala de cobrador"));
    pagMestre->setTitle(QStringLiteral("Escala de cobrador"));
}

TFViagemVizoDlg::TFViagemVizoDlg(QWidget* AOwner) : TFViagemEscalaDlg(AOwner)
{
    setObjectName(QStringLiteral("FViagemVizoDlg"));
    setWindowTitle(QStringLiteral("Vizo de viagem"));
    pagMestre->setTitle(QStringLiteral("Vizo de viagem"));
}

TFViagemSmartphoneDlg::TFViagemSmartphoneDlg(QWidget* AOwner) : TFViagemEscalaDlg(AOwner)
{
    setObjectName(QStringLiteral("FViagemSmartphoneDlg"));
    setWindowTitle(QStringLiteral("Smartphone"));
    pagMestre->setTitle(QStringLiteral("Smartphone"));
}

// Runs from the inherited close query just before Post, so an error raised here keeps the row from
// being written.
void TFViagemSmartphoneDlg::Verificar()
{
    // The message names the field by its caption on the page, "Número", instead of the dataset's
    // field name.
    if (FDataSet->FieldByName("Patrimonio_Codigo").IsNull())
        RaiseFieldErrorFmt(&FDataSet->FieldByName("Patrimonio_Codigo"),
                           QStringLiteral("O campo '%s' não pode ficar em branco."),
                           {Variant(QStringLiteral("Número"))});
    // The text is trimmed first, so a reason made only of spaces counts as blank. The rule applies
    // only when the caller asked for a reason; otherwise the field is read-only and the user could
    // not fill it.
    if (FRequerirObs && FDataSet->FieldByName("Observacao").AsString().trimmed().isEmpty())
        RaiseFieldError(&FDataSet->FieldByName("Observacao"),
                        QStringLiteral("É obrigatório informar uma observação/motivo para a troca do smartphone."));
}

// Edits the current row of dsViagemMotorista: stop of origin, driver and stop of destination. The
// caller chooses or inserts that row beforehand; this function only shows and saves it.
void ExecutarViagemMotoristaDlg(TFViagemEscala* Escala, const QString& TipoDeEscala)
{
    auto dlg = CriarDlgEscala<TFViagemMotoristaDlg>(Escala, Escala->dsViagemMotorista);
    dlg->FTipoDeEscala = TipoDeEscala;
    dlg->pagMestre->setTitle(QStringLiteral("Escala de motorista ( ") + TipoDeEscala + QStringLiteral(" )"));
    // The button callbacks below copy this pointer and Escala, so both must outlive the modal
    // window. FiltroMotorista is called inside the callback and so is worked out anew at each
    // click.
    TKyZDataSet* ds = Escala->dsViagemMotorista;
    // clang-format off
    MontarPagina(dlg.get(), {.Name = "pagMestre", .Source = Escala->dtsViagemMotorista, .Rows = {
        GrupoCodigoNome("  Seccionamento de origem  ", "SeccOrigem_Codigo", "SeccOrigem_Nome", "edtSeccOrigem_Codigo",
              "edtSeccOrigem_Nome", [=](QObject*) { BuscarParadaEscala(Escala, ds, "ItemOrigem_Id", "SeccOrigem_Codigo", "SeccOrigem_Nome"); }),
        GrupoCodigoNome("  Motorista  ", "Motorista_Codigo", "Motorista_NomeUsual", "edtMotorista_Codigo", "edtMotorista_NomeUsual",
              [=](QObject*) { BuscarFuncionarioEscala(ds, "Motorista", Escala->FiltroMotorista()); }),
        GrupoCodigoNome("  Seccionamento de destino  ", "SeccDestino_Codigo", "SeccDestino_Nome", "edtSeccDestino_Codigo",
              "edtSeccDestino_Nome", [=](QObject*) { BuscarParadaEscala(Escala, ds, "ItemDestino_Id", "SeccDestino_Codigo", "SeccDestino_Nome"); }),
    }});
    // clang-format on
    ExecutarDlgEscala(dlg);
}

// Same pattern as the driver window, but a conductor row has a single stop, kept in ViagemItem_Id,
// instead of an origin and a destination. The conductor filter takes no argument and does not come
// from the scale form.
void ExecutarViagemCobradorDlg(TFViagemEscala* Escala)
{
    auto dlg = CriarDlgEscala<TFViagemCobradorDlg>(Escala, Escala->dsViagemCobrador);
    TKyZDataSet* ds = Escala->dsViagemCobrador;
    // clang-format off
    MontarPagina(dlg.get(), {.Name = "pagMestre", .Source = Escala->dtsViagemCobrador, .Rows = {
        GrupoCodigoNome(" Seccionamento ", "Seccionamento_Codigo", "Seccionamento_Nome", "edtSeccionamento_Codigo",
              "edtSeccionamento_Nome", [=](QObject*) { BuscarParadaEscala(Escala, ds, "ViagemItem_Id", "Seccionamento_Codigo", "Seccionamento_Nome"); }),
        GrupoCodigoNome(" Cobrador ", "Cobrador_Codigo", "Cobrador_NomeUsual", "edtCobrador_Codigo", "edtCobrador_NomeUsual",
              [=](QObject*) { BuscarFuncionarioEscala(ds, "Cobrador", escala::FiltroCobrador()); }),
    }});
    // clang-format on
    ExecutarDlgEscala(dlg);
}

// The two stops come from the search, while the map number is typed straight into the bound field
// VizoViagem and has no search or lookup here.
void ExecutarViagemVizoDlg(TFViagemEscala* Escala)
{
    auto dlg = CriarDlgEscala<TFViagemVizoDlg>(Escala, Escala->dsViagemVizo);
    TKyZDataSet* ds = Escala->dsViagemVizo;
    // clang-format off
    MontarPagina(dlg.get(), {.Name = "pagMestre", .Source = Escala->dtsViagemVizo, .Rows = {
        GrupoCodigoNome(" Seccionamento de origem ", "SeccOrigem_Codigo", "SeccOrigem_Nome", "edtSeccOrigem_Codigo",
              "edtSeccOrigem_Nome", [=](QObject*) { BuscarParadaEscala(Escala, ds, "ItemOrigem_Id", "SeccOrigem_Codigo", "SeccOrigem_Nome"); }),
        {.Kind = ckGroup, .Caption = "  Número do vizo de viagem adicional para trechos  ", .Rows = {
            {.Kind = ckEdit, .Name = "edtVizoViagem", .Field = "VizoViagem", .Caption = "Vizo de viagem", .Width = 10}}},
        GrupoCodigoNome(" Seccionamento de destino ", "SeccDestino_Codigo", "SeccDestino_Nome", "edtSeccDestino_Codigo",
              "edtSeccDestino_Nome", [=](QObject*) { BuscarParadaEscala(Escala, ds, "ItemDestino_Id", "SeccDestino_Codigo", "SeccDestino_Nome"); }),
    }});
    // clang-format on
    ExecutarDlgEscala(dlg);
}

// RequerirObs drives two things that must agree: whether Observacao can be typed on the page, and
// whether Verificar demands it. With false, the field is read-only, out of the tab order and not
// checked.
void ExecutarViagemSmartphoneDlg(TFViagemEscala* Escala, bool RequerirObs)
{
    auto dlg = CriarDlgEscala<TFViagemSmartphoneDlg>(Escala, Escala->dsViagemSmartphone);
    dlg->FRequerirObs = RequerirObs;
    TKyZDataSet* ds = Escala->dsViagemSmartphone;
    // clang-format off
    MontarPagina(dlg.get(), {.Name = "pagMestre", .Source = Escala->dtsViagemSmartphone, .Rows = {
        GrupoCodigoNome(" Seccionamento de origem ", "Seccionamento_Codigo", "Seccionamento_Nome", "edtSeccionamento_Codigo",
              "edtSeccionamento_Nome", [=](QObject*) { BuscarParadaEscala(Escala, ds, "ViagemItem_Id", "Seccionamento_Codigo", "Seccionamento_Nome"); }),
        {.Kind = ckGroup, .Caption = "  Número do smartphone no patrimônio  ", .Rows = {
            {.Kind = ckEdit, .Name = "edtPatrimonio_Codigo", .Field = "Patrimonio_Codigo", .Caption = "Número", .Width = 10},
            {.Kind = ckEdit, .Name = "edtObservacao", .Field = "Observacao", .Caption = "Observação / Motivo",
             .ReadOnly = !RequerirObs, .TabStop = RequerirObs}}},
    }});
    // clang-format on
    ExecutarDlgEscala(dlg);
}

// ---- Driver cancellation

TFViagemMotoristaCancelarDlg::TFViagemMotoristaCancelarDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    // The controls are built before Dados is filled, so they start empty; Ligar puts the values
    // in. The driver is only shown, never chosen here.
    setObjectName(QStringLiteral("FViagemMotoristaCancelarDlg"));
    setWindowTitle(QStringLiteral("Escala de motorista"));
    pagMestre->setSubtitle(QString::fromUtf8(SSubtituloOkEscala));
    resize(520, 330);
    // clang-format off
    MontarControles(pagMestre, {
        {.Kind = ckGroup, .Caption = "  Seccionamento de cancelamento  ", .Rows = LinhasCodigoNome(
            {.Name = "edtSeccionamento_Codigo", .Caption = "Código", .Width = 6, .MaxLength = 4,
             .Into = &edtSeccionamento_Codigo},
            "edtSeccionamento_Nome", &edtSeccionamento_Nome)},
        {.Kind = ckGroup, .Caption = "  Motorista  ", .Rows = {
            {.Name = "edtMotorista_Codigo", .ReadOnly = true, .TabStop = false, .Into = &edtMotorista_Codigo},
            {.Name = "edtMotorista_Nome", .Beside = true, .ReadOnly = true, .TabStop = false,
             .Into = &edtMotorista_Nome},
        }},
        {.Name = "edtObs", .Caption = "Motivo do cancelamento", .Into = &edtObs},
    });
    // clang-format on
    TKyLigacaoCodigo parada = ligacaoCodigo::ParadaViagem([this] { return Dados.Viagem_Id; },
                                                          "Seccionamento não cadastrado ou indisponível: %s");
    // Column 1 of a lookup holds the stop's id. A missing column or a text that is not a number
    // becomes 0, which the close query treats as no stop. The lookup reads Dados.Viagem_Id through
    // a callback, because the trip is not yet known while the constructor runs.
    parada.Achado = [this](const QStringList& Colunas) {
        Dados.Seccionamento_ItemDestinoId = Colunas.value(1).toInt();
    };
    LigarCodigo(edtSeccionamento_Codigo, {edtSeccionamento_Nome}, std::move(parada));
}

// Copies Dados to the controls. It must run after Dados is assigned and before the window is
// shown; calling it earlier would show blanks and miss the lock for a complete cancellation.
void TFViagemMotoristaCancelarDlg::Ligar()
{
    pagMestre->setTitle(QStringLiteral("Cancelamento de escala de motorista ( ") + Dados.TipoDeEscala
                        + QStringLiteral(" )"));
    edtSeccionamento_Codigo->setText(Dados.Seccionamento_Codigo);
    edtSeccionamento_Nome->setText(Dados.Seccionamento_Nome);
    edtSeccionamento_Nome->setReadOnly(true);
    edtMotorista_Codigo->setText(Dados.Motorista_Codigo);
    edtMotorista_Nome->setText(Dados.Motorista_Nome);
    edtMotorista_Codigo->setReadOnly(true);
    edtMotorista_Nome->setReadOnly(true);
    // A complete cancellation has its stop fixed by the caller. All three steps are needed to lock
    // it: no typing, no search button and no focus by keyboard or mouse.
    if (Dados.CancelamentoCompleto) {
        edtSeccionamento_Codigo->setReadOnly(true);
        edtSeccionamento_Codigo->setButtonVisible(false);
        edtSeccionamento_Codigo->Editor()->setFocusPolicy(Qt::NoFocus);
    }
}

// Checks and carries out the cancellation while the window is closing. Each failed check raises an
// error before anything is written; a refused close or any result other than Ok returns without
// touching the database.
void TFViagemMotoristaCancelarDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    // Forces the lookup of a code that was typed but not yet checked, so that name and id match
    // the text. In a complete cancellation the field cannot change, and the id supplied in Dados
    // is used as it came.
    if (!Dados.CancelamentoCompleto)
        edtSeccionamento_Codigo->Validate();
    const QString codigo = edtSeccionamento_Codigo->Text().trimmed();
    if (codigo.isEmpty())
        RaiseControlErrorFmt(edtSeccionamento_Codigo->Editor(),
                             QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {Variant(QStringLiteral("Código do seccionamento"))});
    // Both parts are tested: the name shows that the code was resolved, and a nonzero id is what
    // the cancellation really needs. For example, a known name with id 0 is still refused.
    if (edtSeccionamento_Nome->Text().isEmpty() || Dados.Seccionamento_ItemDestinoId == 0)
        RaiseControlErrorFmt(edtSeccionamento_Codigo->Editor(),
                             QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"), {Variant(codigo)});
    if (edtObs->Text().trimmed().isEmpty())
        RaiseControlErrorFmt(edtObs->Editor(), QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {Variant(QStringLiteral("Motivo do cancelamento"))});
    if (!WarningConfirmMsg(QStringLiteral("Deseja realmente cancelar este registro?")))
        return;
    // Writes with the ids in Dados, not the texts on the page, plus the trimmed reason and the
    // session's user. The success message is reached only if this call returns without raising an
    // error.
    escala::CancelarMotorista(DM->Connection, Dados.Id, Dados.TipoDeEscalaDupla, Dados.Seccionamento_ItemDestinoId,
                              edtObs->Text().trimmed(), GetSession().GetAsInteger("Usuario_Id"));
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

// The window works on its own copy of Dados, so choosing another stop changes the copy and never
// the caller's structure.
void ExecutarViagemMotoristaCancelarDlg(const TViagemMotoristaCancel& Dados)
{
    std::unique_ptr<TFViagemMotoristaCancelarDlg> dlg(CreateForm<TFViagemMotoristaCancelarDlg>());
    dlg->Dados = Dados;
    dlg->Ligar();
    dlg->ShowModal();
}

// ---- Driver pair

TFViagemMotoristaDuplaDlg::TFViagemMotoristaDuplaDlg(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FViagemMotoristaDuplaDlg"));
    setWindowTitle(QStringLiteral("Escala de motorista"));
    resize(620, 420);
    pagMestre->setTitle(QStringLiteral("Principal"));
    pagMestre->setSubtitle(QStringLiteral("Informe os dados solicitados e clique em Avançar."));
    pagMotorista2 = new WizardPage(Assistente);
    pagMotorista2->setObjectName(QStringLiteral("pagMotorista2"));
    pagMotorista2->setTitle(QStringLiteral("Motoristas"));
    pagMotorista2->setSubtitle(QString::fromUtf8(SSubtituloOkEscala));
    // Builds a code and name group and stores the created controls through c and n, so the members
    // are usable as soon as MontarControles returns.
    const auto grupo = [](const char* titulo, const char* codigo, const char* nome, TKyComboEdit** c, TKyEdit** n,
                          int maximo) {
        return TKyLayoutRow{
            .Kind = ckGroup,
            .Caption = titulo,
            .Rows = LinhasCodigoNome({.Name = codigo, .Caption = "Código", .MaxLength = maximo, .Into = c}, nome, n)};
    };
    MontarControles(pagMestre, {grupo("  Seccionamento de origem  ", "edtSeccOrigemCodigo", "edtSeccOrigemNome",
                                      &edtSeccOrigemCodigo, &edtSeccOrigemNome, 4),
                                grupo("  Seccionamento de destino  ", "edtSeccDestinoCodigo", "edtSeccDestinoNome",
                                      &edtSeccDestinoCodigo, &edtSeccDestinoNome, 4)});
    // clang-format off
    const auto opcoes = [](const char* nome, const char* titulo, std::vector<const char*> itens,
                           std::vector<const char*> nomes, TKyRadioGroup** into) {
        return TKyLayoutRow{.Kind = ckRadioGroup, .Name = nome, .Caption = titulo, .Items = std::move(itens),
                            .ItemNames = std::move(nomes), .Default = 0, .Columns = 2, .Into = into};
    };
    // These two are needed only long enough to reach the individual buttons; MontarControles fills
    // them through Into, and the members below keep the buttons themselves. Button(0) and
    // Button(1) follow the order of the captions, so reordering the options changes their meaning
    // when saving.
    TKyRadioGroup* alternancias = nullptr;
    TKyRadioGroup* inicia = nullptr;
    MontarControles(pagMotorista2, {
        grupo("  Motorista 1  ", "edtMotorista1_Codigo", "edtMotorista1_Nome", &edtMotorista1_Codigo,
              &edtMotorista1_Nome, 0),
        grupo("  Motorista 2  ", "edtMotorista2_Codigo", "edtMotorista2_Nome", &edtMotorista2_Codigo,
              &edtMotorista2_Nome, 0),
        opcoes("rgpAlternancia", "  Alternâncias  ", {"Por seccionamento", "Por hora"},
               {"rbAlternanciaSeccionamento", "rbAlternanciaHora"}, &alternancias),
        opcoes("rgpInicia", "  Quem inicia a viagem dirigindo?  ", {"Motorista 1", "Motorista 2"},
               {"rbInicia1", "rbInicia2"}, &inicia),
    });
    // clang-format on
    rbAlternanciaSeccionamento = alternancias->Button(0);
    rbAlternanciaHora = alternancias->Button(1);
    rbInicia1 = inicia->Button(0);
    rbInicia2 = inicia->Button(1);

    // A typed code is looked up as typed; an emptied one clears code, id and name.
    const auto parada = [this](TKyComboEdit* c, TKyEdit* n, int& id) {
        // The trip is read inside the callback because FEscala is assigned only after the
        // constructor ends; reading it here directly would use a pointer not yet set.
        TKyLigacaoCodigo l = ligacaoCodigo::ParadaViagem([this] { return FEscala->ViagemAtual(); },
                                                         "Seccionamento não cadastrado ou indisponível: %s");
        // The reference is to a member of the window, not to this helper's parameter, so it stays
        // valid after the helper returns. Each lookup therefore updates FItemOrigem_Id or
        // FItemDestino_Id directly.
        l.Achado = [&id](const QStringList& Colunas) { id = Colunas.value(1).toInt(); };
        LigarCodigo(c, {n}, std::move(l));
    };
    parada(edtSeccOrigemCodigo, edtSeccOrigemNome, FItemOrigem_Id);
    parada(edtSeccDestinoCodigo, edtSeccDestinoNome, FItemDestino_Id);
    // The drivers the scale's filter keeps: the usual name, the id kept.
    const auto motorista = [this](TKyComboEdit* c, TKyEdit* n, int& id) {
        // Typing and searching must return the same columns in the same order, name first and id
        // second, because Achado reads the id from position 1 in both cases.
        LigarCodigo(c, {n},
                    {.Procurar = [this](const Variant& Codigo) -> std::optional<QStringList> {
                         // The scale's filter is appended as SQL after AND, so it must be a
                         // complete, nonempty condition on the tables joined here. PessoaFisica is
                         // a left join, so the join itself does not drop an employee who has no
                         // row there. The typed code goes in as a bound parameter.
                         auto q = KyOpenQuery(
                             DM->Connection,
                             QStringLiteral("SELECT Pessoa.NomeUsual, Pessoa.Id FROM Pessoa JOIN PessoaFuncionario ON "
                                            "PessoaFuncionario.Pessoa_Id = Pessoa.Id LEFT JOIN PessoaFisica ON "
                                            "PessoaFisica.Pessoa_Id = Pessoa.Id WHERE Pessoa.eFuncionario   AND "
                                            "PessoaFuncionario.Codigo = :PessoaFuncionario_Codigo ")
                                 + QStringLiteral(" AND ") + FEscala->FiltroMotorista(),
                             {{"PessoaFuncionario_Codigo", Codigo}});
                         // No row means either an unknown code or a driver the filter rejects; the
                         // message covers both with "não cadastrado ou indisponível".
                         if (q->IsEmpty())
                             return std::nullopt;
                         return QStringList{q->FieldAt(0).AsString(), q->FieldAt(1).AsString()};
                     },
                     .Buscar = [this]() -> std::optional<TKyEscolhaCodigo> {
                         TFuncionario f;
                         // Uses the same filter as the typed code, so the search cannot offer a
                         // driver that typing would refuse.
                         if (!GetBusca().Funcionario(f, false, FEscala->FiltroMotorista()))
                             return std::nullopt;
                         return TKyEscolhaCodigo{f.Codigo, {f.NomeUsual, QString::number(f.Id)}};
                     },
                     .Mensagem = "Motorista não cadastrado ou indisponível: %s",
                     .Achado = [&id](const QStringList& Colunas) { id = Colunas.value(1).toInt(); }});
    };
    motorista(edtMotorista1_Codigo, edtMotorista1_Nome, FMotorista1_Id);
    motorista(edtMotorista2_Codigo, edtMotorista2_Nome, FMotorista2_Id);
}

// Checks the two stops when the user leaves the first page. Going back from the drivers' page is
// not checked, and a change of page already dropped by the base class, with ToPage null, is left
// alone.
void TFViagemMotoristaDuplaDlg::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (!ToPage || Assistente->activePage() != pagMestre || ToPage == pagMestre)
        return;
    const auto verificar = [](TKyComboEdit* c, TKyEdit* n, const char* rotulo) {
        // Validate comes first so that a code still being typed is looked up before the name is
        // tested; an empty name then means the code was not found.
        c->Validate();
        if (c->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(c->Editor(), QStringLiteral("O campo '%s' não pode ficar em branco."),
                                 {Variant(QString::fromUtf8(rotulo))});
        if (n->Text().isEmpty())
            RaiseControlErrorFmt(c->Editor(), QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"),
                                 {Variant(c->Text().trimmed())});
    };
    verificar(edtSeccOrigemCodigo, edtSeccOrigemNome, "Código da origem");
    verificar(edtSeccDestinoCodigo, edtSeccDestinoNome, "Código do destino");
}

// Saving happens inside the close query, so an error or an abort raised by Gravar interrupts the
// close before it completes.
void TFViagemMotoristaDuplaDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseAssMap::FormCloseQuery(CanClose);
    if (CanClose && ModalResult() == mrOk)
        Gravar();
}

// Checks both drivers, then where each ended the last trip, and only then writes the pair, so a
// refusal at driver 2 leaves nothing saved for driver 1. The stops are not checked again here;
// that is done on leaving the first page.
void TFViagemMotoristaDuplaDlg::Gravar()
{
    const auto verificar = [](TKyComboEdit* c, TKyEdit* n) {
        c->Validate();
        if (c->Text().trimmed().isEmpty())
            RaiseControlErrorFmt(c->Editor(), QStringLiteral("O campo '%s' não pode ficar em branco."),
                                 {Variant(QStringLiteral("Código do motorista"))});
        if (n->Text().isEmpty())
            RaiseControlErrorFmt(c->Editor(), QStringLiteral("Motorista não cadastrado ou indisponível: %s"),
                                 {Variant(c->Text().trimmed())});
    };
    verificar(edtMotorista1_Codigo, edtMotorista1_Nome);
    verificar(edtMotorista2_Codigo, edtMotorista2_Nome);
    const int dias = GetParametro().AsInteger(QStringLiteral("QtdDiasDeViagensRealizadasPorMotoristaEscalado"));
    const QString origem = edtSeccOrigemCodigo->Text().trimmed();
    // Each driver is tested against the same origin. An empty result means there is no differing
    // previous locality and the driver passes without a question.
    for (int n : {1, 2}) {
        const auto anterior =
            escala::LocalidadeAnteriorDiferente(DM->Connection, n == 1 ? FMotorista1_Id : FMotorista2_Id, origem, dias);
        if (!anterior)
            continue;
        // Without the permission a differing locality is a hard refusal; with it, the user is
        // asked instead. If both drivers differ, the question appears twice, once with each
        // number.
        if (!DM->ActionList.Permitido("actPermitirEscalarMotoristaSemLocalidadeAnterior"))
            RaiseErrorFmt(
                QStringLiteral("Operação não permitida!\r\rO motorista %d só poderá ser escalado na localidade "
                               "de chegada da sua última viagem.\rLocalidade de chegada anterior: ")
                    + *anterior,
                {Variant(n)});
        // Declining raises EAbort, which leaves the loop and the whole save, so the pair is never
        // written after a "no".
        if (!ConfirmMsg(QStringLiteral("O motorista ") + QString::number(n)
                        + QStringLiteral(" só poderá ser escalado na localidade de chegada da sua última viagem.\r")
                        + QStringLiteral("Localidade de chegada anterior: ") + *anterior + QStringLiteral("\r\r")
                        + QStringLiteral("Deseja continuar e concluir a escala configurada atualmente?")))
            throw EAbort();
    }
    // Each pair of radio buttons becomes one flag: PorHora false means alternating by stop, and
    // Motorista2Inicia false means driver 1 starts. With "Por hora" and "Motorista 2" chosen, both
    // are true.
    escala::GravarDupla(DM->Connection, {.Viagem_Id = FEscala->ViagemAtual(),
                                         .ItemOrigem_Id = FItemOrigem_Id,
                                         .ItemDestino_Id = FItemDestino_Id,
                                         .SeccOrigem_Codigo = origem,
                                         .SeccDestino_Codigo = edtSeccDestinoCodigo->Text().trimmed(),
                                         .Motorista1_Id = FMotorista1_Id,
                                         .Motorista2_Id = FMotorista2_Id,
                                         .PorHora = rbAlternanciaHora->isChecked(),
                                         .Motorista2Inicia = rbInicia2->isChecked()});
}

// FEscala must be set before the window is shown, because the lookups, the driver filter and
// Gravar all use it without a null test.
void ExecutarViagemMotoristaDuplaDlg(TFViagemEscala* Escala, const QString& TipoDeEscala)
{
    std::unique_ptr<TFViagemMotoristaDuplaDlg> dlg(CreateForm<TFViagemMotoristaDuplaDlg>());
    dlg->FEscala = Escala;
    dlg->FTipoDeEscala = TipoDeEscala;
    dlg->ShowModal();
}
