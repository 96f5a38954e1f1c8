/*
 * Builds and drives a wizard that collects filters, loads schedules with their trips and shows
 * them in two linked grids. The constructor creates both datasets first, because the engine and
 * later the grids' data sources are built on them; the controls and the line page must exist
 * before FormCreate runs. Moving forward validates the parameters, asks for confirmation when no
 * line is chosen and then runs Calcular. Scrolling the schedule grid makes the engine filter the
 * trips, and HabilitarControles is rerun after code edits, calculations and trip data changes.
 */
#include "uBaseDemoHorario.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyJvWizard.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessageBox.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ListasSelecao.h"
#include "uLigarCodigo.h"
#include "uPaginaGrupoLinha.h"
#include "MenuGradeDemonstrativo.h"
#include "ParametrosGestao.h"
#include "uCadViagem.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"

#include <QStyle>

using namespace parametrosGestao;

// With MestreProprio the constructor returns before any control exists. The derived constructor
// must then create the common controls and call LigarComuns, because FormCreate,
// HabilitarControles and ParametrosComuns dereference the line, company, authority and date
// controls without a null test. The service type combo and the trip kind boxes may stay null.
TFBaseDemoHorario::TFBaseDemoHorario(QWidget* AOwner, TVarianteGrupoLinha Variante, TFormaDemoHorario Forma)
    : TFBaseAssMap(AOwner)
{
    cdsHorario = new TKyClientDataSet(this);
    cdsHorario->setObjectName(QStringLiteral("cdsHorario"));
    cdsViagem = new TKyClientDataSet(this);
    cdsViagem->setObjectName(QStringLiteral("cdsViagem"));
    FDemo = std::make_unique<TDemoPorHorario>(*cdsHorario, *cdsViagem);
    Assistente->button(TKyJvWizardButtonKind::Finish)->setText(QStringLiteral("Imprimir"));
    if (Forma.MestreProprio)
        return;

    // Each row carries the address of a member pointer, which is filled when MontarPagina builds
    // the control. That is why LigarComuns, which uses those pointers, comes after the page.
    const auto codigo = [](const char* nome, const char* rotulo, TKyComboEdit** into, int strZero,
                           TKyDataType tipo = dtString) {
        return TKyLayoutRow{.Kind = ckComboEdit,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = 8,
                            .StrZero = strZero,
                            .DataType = tipo,
                            .Into = into};
    };
    // The boxes start checked, so a page left untouched asks for all five trip kinds.
    const auto tipo = [](const char* nome, const char* rotulo, TKyCheckBox** into, bool beside = true) {
        return TKyLayoutRow{
            .Kind = ckCheckBox, .Name = nome, .Caption = rotulo, .Beside = beside, .Default = true, .Into = into};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros desejados e clique em Avançar.",
        .Rows = JuntarLinhas({
            LinhasLinhaHorario({.Linha = &edtLinha_Codigo, .Descricao = &edtLinha_Descricao}),
            LinhasCodigoNome(codigo("edtEmpresa_Codigo", "Empresa", &edtEmpresa_Codigo, 5), "edtEmpresa_Nome",
                             &edtEmpresa_Nome),
            LinhasCodigoNome(codigo("edtPoderConcedente_Id", "Poder concedente", &edtPoderConcedente_Id, 0, dtInteger),
                             "edtPoderConcedente_Descricao", &edtPoderConcedente_Descricao),
            {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período de data de saída  ", .Stretch = 0,
              .Rows = LinhasPeriodo({.Name = "edtViagem_DataSaidaInicial", .Into = &edtViagem_DataSaidaInicial},
                                    {.Name = "edtViagem_DataSaidaFinal", .Into = &edtViagem_DataSaidaFinal})},
             {.Kind = ckEdit, .Name = "edtViagem_HoraSaida", .Caption = "Hora saída", .Width = 6, .Beside = true,
              .DataType = dtShortTime, .Into = &edtViagem_HoraSaida},
             {.Kind = ckComboBox, .Name = "cbxHorario_Sentido", .Caption = "Sentido", .Width = 8, .Beside = true,
              .Items = {"", "Ida", "Volta"}, .Style = csDropDownList, .Default = 0, .Into = &cbxHorario_Sentido},
             {.Kind = ckComboBox, .Name = "cbxLinha_Tipo", .Caption = "Tipo de serviço", .Width = 12, .Beside = true,
              .Items = {"", "Rodoviário", "Encomenda", "Fretamento"}, .Style = csDropDownList, .Default = 0,
              .Into = &cbxLinha_Tipo}},
            {{.Kind = ckGroup, .Name = "grpTiposViagem", .Caption = " Tipos de viagem ", .Rows = {
                tipo("chkViagemNormal", "Normal", &chkViagemNormal, false),
                tipo("chkViagemExtra", "Extra", &chkViagemExtra),
                tipo("chkViagemDeslocamento", "Deslocamento", &chkViagemDeslocamento),
                tipo("chkViagemDireta", "Direta", &chkViagemDireta),
                tipo("chkViagemIntermediaria", "Intermediária", &chkViagemIntermediaria)}}},
        })});
    // clang-format on
    LigarComuns(Variante);
}

// Needs the three code edits and their description edits to exist already. The line page is
// created here, so the moment of this call also sets its place among the wizard's pages.
void TFBaseDemoHorario::LigarComuns(TVarianteGrupoLinha Variante)
{
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    // A line decides its company and authority: a line typed or picked clears them.
    TKyLigacaoCodigo linha = ligacaoCodigo::Linha();
    // The lookup callback tests the text so that emptying the line code does not wipe a company or
    // authority.
    linha.Achado = [this](const QStringList&) {
        if (!edtLinha_Codigo->Text().trimmed().isEmpty())
            LimparEmpresaPoderConcedente();
    };
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, std::move(linha));
    LigarCodigo(edtPoderConcedente_Id, {edtPoderConcedente_Descricao}, ligacaoCodigo::PoderConcedente());
    // HabilitarControles is virtual, so a derived form's rules run on these changes too. It
    // dereferences pagGrupoLinha, which is set only further down, so these texts must not change
    // before this method has finished.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtLinha_Codigo), static_cast<TKyEdit*>(edtEmpresa_Codigo),
                       static_cast<TKyEdit*>(edtPoderConcedente_Id)})
        FEventos.Conectar(e, &TKyEdit::changed, this, [this] { HabilitarControles(); });

    Linhas = new TPaginaGrupoLinha(this, Variante);
    pagGrupoLinha = Linhas->pagGrupoLinha;
    cdsGrupoLinha = Linhas->cdsGrupoLinha;
}

TFBaseDemoHorario::~TFBaseDemoHorario() = default;

// Needs pagMestre to exist. FProprios keeps the widget of the latest call, so a second call would
// replace the first one's pointer.
void TFBaseDemoHorario::MontarProprios(const std::vector<TKyLayoutRow>& Linhas)
{
    FProprios = MontarControles(pagMestre, Linhas);
}

// The data sources are made before the rows because the rows copy their pointers at once, while
// each Into passes an address to be filled when the page is built. Call it after the constructor
// has made the datasets.
void TFBaseDemoHorario::MontarDemo(const char* Subtitulo, const TOpcoesDemo& Opcoes)
{
    dtsHorario = new TKyDataSource(cdsHorario, this);
    dtsHorario->setObjectName(QStringLiteral("dtsHorario"));
    dtsHorario->setAutoEdit(false);
    dtsViagem = new TKyDataSource(cdsViagem, this);
    dtsViagem->setObjectName(QStringLiteral("dtsViagem"));
    dtsViagem->setAutoEdit(false);
    // lblViagens is declared as a QLabel pointer while the row fills a TKyLabel pointer, so the
    // label passes through this local.
    TKyLabel* titulo = nullptr;
    std::vector<TKyLayoutRow> linhas;
    // Without this option navHorario stays null, and the test after the page is built then skips
    // the "Atualizar" button.
    if (Opcoes.NavegadorHorario)
        linhas.push_back({.Kind = ckNavigator,
                          .Name = "navHorario",
                          .Buttons = {nbsCustom},
                          .Source = dtsHorario,
                          .Into = &navHorario});
    // clang-format off
    linhas.insert(linhas.end(), {
            {.Kind = ckGrid, .Name = "grdHorario", .Source = dtsHorario, .Into = &grdHorario},
            {.Kind = ckLabel, .Name = "lblViagens", .Caption = "Viagens", .Into = &titulo},
            {.Kind = ckNavigator, .Name = "navViagem", .Buttons = {nbsCustom}, .Source = dtsViagem,
             .Into = &navViagem},
            {.Kind = ckGrid, .Name = "grdViagem", .Source = dtsViagem, .Into = &grdViagem},
        });
    pagDemo = MontarPagina(this, {.Name = "pagDemo", .Title = "Demonstrativo", .Subtitle = Subtitulo,
        .Rows = linhas});
    // clang-format on
    if (navHorario)
        navHorarioAtualizar = BotaoNavegador(navHorario, {.Name = "navHorarioAtualizar",
                                                          .Caption = "Atualizar",
                                                          .Icon = QStyle::SP_BrowserReload,
                                                          .Hint = "Atualizar dados",
                                                          .OnClick = [this] { Calcular(); }});
    lblViagens = titulo;
    lblViagens->setAutoFillBackground(true);
    lblViagens->setStyleSheet(QStringLiteral("QLabel { background: rgb(192, 220, 192); font-weight: bold; }"));
    // Runs once navViagem and both grids exist but before "Detalhes" is added, so the callback can
    // add buttons to navViagem and must not expect navViagemDetalhes yet.
    if (Opcoes.BotoesViagem)
        Opcoes.BotoesViagem();
    navViagemDetalhes = BotaoNavegador(navViagem, {.Name = "navViagemDetalhes",
                                                   .Caption = "Detalhes das viagem",
                                                   .Icon = QStyle::SP_FileDialogContentsView,
                                                   .Hint = "Detalhes da viagem",
                                                   .OnClick = [this] { navViagemDetalhesClick(); }});
    for (TKyDBGrid* g : {grdHorario, grdViagem})
        g->setReadOnly(true);
    popHorario = MenuGradeDemonstrativo(*grdHorario, "Horario");
    popViagem = MenuGradeDemonstrativo(*grdViagem, "Viagem");
    // Colours follow the row being drawn, not the dataset's current record, so values are read by
    // row index. A negative index leaves the given colours alone. The "Quebra" value sets the
    // row's background and font first and the red text test comes last, so a flagged cell keeps
    // its row's background but loses the white or black font.
    grdHorario->OnGetColor = [this](TKyDBGrid& g, const Field& f, QColor& fundo, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r < 0)
            return;
        const TCorLinhaHorario cor =
            CorLinhaHorario(cdsHorario->ViewValue(r, cdsHorario->FieldByName("Quebra")).toInt());
        if (cor.Fundo) {
            fundo = QColor(cor.R, cor.G, cor.B);
            fonte = cor.FonteBranca ? Qt::white : Qt::black;
        }
        if (TextoVermelhoHorario(f.FieldName(), cdsHorario->ViewValue(r, f).toString()))
            fonte = Qt::red;
    };
    // The field is ignored, so bold depends on "Quebra" alone and applies to the whole row.
    grdHorario->OnGetFont = [this](TKyDBGrid& g, const Field&, QFont& fonte) {
        const int r = g.DrawnRow();
        if (r >= 0 && CorLinhaHorario(cdsHorario->ViewValue(r, cdsHorario->FieldByName("Quebra")).toInt()).Negrito)
            fonte.setBold(true);
    };
    // Trip rows have no background rule; just the font turns red, cell by cell.
    grdViagem->OnGetColor = [this](TKyDBGrid& g, const Field& f, QColor&, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r >= 0 && TextoVermelhoViagem(f.FieldName(), cdsViagem->ViewValue(r, f).toString()))
            fonte = Qt::red;
    };
    FEventos.Ligar(cdsHorario, &DataSet::AfterScroll, [this](DataSet&) { cdsHorarioAfterScroll(); });
    // "Detalhes" depends on the current trip's Viagem_Id, so its state must be worked out again
    // whenever the trip data or row changes.
    FEventos.Conectar(dtsViagem, &DataSource::dataChange, this, [this](Field*) { HabilitarControles(); });
}

// The dates are set before Preparar so that a derived form can still replace them, and the
// enabling rules come last so that they see the final values. For example, when the server's date
// is 10 March and PeriodoAteOntem is true, both dates open as 9 March; when it is false they take
// TDateTime::today() and the server is not asked.
void TFBaseDemoHorario::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagGrupoLinha, {cdsGrupoLinha}, {paPost});
    // Today, or yesterday (the server's) where the period must end before today: the page opens
    // with a period its own check accepts.
    const TDateTime dia = PeriodoAteOntem() ? DataServidor(DM->ConnectionLeitura).addDays(-1) : TDateTime::today();
    edtViagem_DataSaidaInicial->setAsDate(dia);
    edtViagem_DataSaidaFinal->setAsDate(dia);
    Preparar();
    HabilitarControles();
}

// Hook for a derived form's initial values; HabilitarControles runs right after it.
void TFBaseDemoHorario::Preparar() {}

// A line code locks company and authority and disables the line list page. A company or authority
// alone disables that page but leaves both fields editable. With all three empty everything is
// open. Codes made of spaces count as empty.
void TFBaseDemoHorario::HabilitarControles()
{
    const bool comLinha = !edtLinha_Codigo->Text().trimmed().isEmpty();
    for (TKyComboEdit* e : {edtEmpresa_Codigo, edtPoderConcedente_Id}) {
        e->setReadOnly(comLinha);
        // ClickFocus takes a locked field out of the Tab order while a mouse click can still focus
        // it.
        e->Editor()->setFocusPolicy(comLinha ? Qt::ClickFocus : Qt::StrongFocus);
        e->setButtonVisible(!comLinha);
    }
    pagGrupoLinha->setEnabled(!comLinha && edtEmpresa_Codigo->Text().trimmed().isEmpty()
                              && edtPoderConcedente_Id->Text().trimmed().isEmpty());
    // The button is null until MontarDemo has run, and this method may be called by an edit before
    // that.
    if (navViagemDetalhes) {
        // The trip registry is the user's right through its menu item.
        navViagemDetalhes->setVisible(ItemPrincipalVisivel("mniCadViagem"));
        // The order of the tests matters: the field is read only once the dataset is known to be
        // active and not empty. Before the first calculation it may be neither.
        navViagemDetalhes->setEnabled(ItemPrincipalPermitido("mniCadViagem") && cdsViagem->Active()
                                      && !cdsViagem->IsEmpty() && !cdsViagem->FieldByName("Viagem_Id").IsNull());
    }
}

// Names are cleared with their codes so that no name is left beside an empty code. Changing the
// codes can bring HabilitarControles back in through their changed signal.
void TFBaseDemoHorario::LimparEmpresaPoderConcedente()
{
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtEmpresa_Codigo), edtEmpresa_Nome,
                       static_cast<TKyEdit*>(edtPoderConcedente_Id), edtPoderConcedente_Descricao})
        e->setText(QString());
}

// Checks run in a fixed order and the first failure raises, so the user sees one error at a time:
// line, dates, period, time, company, authority, then the limits on the final date.
void TFBaseDemoHorario::VerificarComuns(bool ExigirAnteriorHoje)
{
    edtLinha_Codigo->Validate();
    ExigirCadastrado(edtLinha_Codigo, edtLinha_Descricao, QStringLiteral("Linha não cadastrada ou indisponível: %s"));
    ExigirPreenchido(edtViagem_DataSaidaInicial);
    ExigirPreenchido(edtViagem_DataSaidaFinal);
    const TDateTime de = Data(edtViagem_DataSaidaInicial), ate = Data(edtViagem_DataSaidaFinal);
    // Passing ate in place of today lets this check run without asking the server. Just Invalido
    // is acted on here; the remaining period rules wait until the other fields have passed.
    if (VerificarPeriodoSaida(de, ate, ate, false) == TFalhaPeriodo::Invalido)
        RaiseControlError(edtViagem_DataSaidaInicial->Editor(), MensagemPeriodo(TFalhaPeriodo::Invalido));
    edtViagem_HoraSaida->Validate();
    edtEmpresa_Codigo->Validate();
    ExigirCadastrado(edtEmpresa_Codigo, edtEmpresa_Nome, QStringLiteral("Empresa não cadastrada ou indisponível: %s"));
    edtPoderConcedente_Id->Validate();
    ExigirCadastrado(edtPoderConcedente_Id, edtPoderConcedente_Descricao,
                     QStringLiteral("Poder concedente não cadastrado ou indisponível: %s"));
    // Today is the server's, read now.
    const TFalhaPeriodo f = VerificarPeriodoSaida(de, ate, DataServidor(DM->ConnectionLeitura), ExigirAnteriorHoje);
    // Invalido needs no branch here, since the same two dates were already tested for it above.
    // Both remaining failures are reported on the final date.
    if (f == TFalhaPeriodo::AnosDiferentes || f == TFalhaPeriodo::NaoAnteriorHoje)
        RaiseControlError(edtViagem_DataSaidaFinal->Editor(), MensagemPeriodo(f));
}

// The true here goes with PeriodoAteOntem returning true by default. A derived form that accepts
// today should override both: changing PeriodoAteOntem alone would open the page on a date this
// check refuses.
void TFBaseDemoHorario::ValidarParametros()
{
    VerificarComuns(true);
}

// It is also asked on forward moves to a page other than the result. By default, then, stepping
// from the parameters to the line page empties the list, as does returning to it from the result.
bool TFBaseDemoHorario::ListasLimpasAoVoltar(WizardPage* Destino) const
{
    return Destino != pagDemo;
}

void TFBaseDemoHorario::LimparListas()
{
    Linhas->Esvaziar();
}

// "No" is the default button and any answer but mrYes counts as a refusal.
bool TFBaseDemoHorario::ConfirmarTodasLinhas()
{
    return MessageDlgDef(QStringLiteral("Nenhuma linha ou grupo de linha foi informado!\rO relatório será processado "
                                        "para todas as linhas disponíveis.\r\rDeseja continuar?"),
                         mtWarning, {mbYes, mbNo}, mbNo)
           == mrYes;
}

// HabilitarControles follows because the load decides whether there is a trip to detail.
// "Atualizar" comes straight here, without the validation and the question that precede a forward
// page change.
void TFBaseDemoHorario::Calcular()
{
    AguardarDemonstrativo({}, [this](TKyWaitDlg&) { ProcessarDemonstrativo(); });
    HabilitarControles();
}

void TFBaseDemoHorario::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The current page is read before the base handler runs, while the direction is worked out
    // after it, since the base receives ToPage by reference and may change it. Going from page
    // index 0 to 2 counts as forward, so a jump out of pagMestre is still validated. With no
    // current page avante is false, and nothing is validated or calculated.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    const bool avante = de && ToPage && Assistente->indexOf(de) < Assistente->indexOf(ToPage);
    if (avante && de == pagMestre)
        ValidarParametros();
    if (ToPage == pagDemo && avante) {
        // Settles a row still being edited, so that the IsEmpty test below counts it.
        cdsGrupoLinha->CheckBrowseMode();
        // A company or authority does not prevent the question; just a line code or a listed line
        // does. Refusing aborts before anything is calculated.
        if (edtLinha_Codigo->Text().trimmed().isEmpty() && cdsGrupoLinha->IsEmpty() && !ConfirmarTodasLinhas())
            throw EAbort();
        Calcular();
    } else if (ListasLimpasAoVoltar(ToPage)) {
        LimparListas();
    }
}

// Reads the controls without validating them, so the checks must have run before. A null authority
// becomes 0, and the direction and service type travel as the combo's displayed text, such as
// "Ida"; changing those captions changes the parameters.
TParametrosDemoHorario TFBaseDemoHorario::ParametrosComuns() const
{
    TParametrosDemoHorario p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    p.PoderConcedente_Id = edtPoderConcedente_Id->IsNull() ? 0 : edtPoderConcedente_Id->AsInteger();
    p.DataInicial = Data(edtViagem_DataSaidaInicial);
    p.DataFinal = Data(edtViagem_DataSaidaFinal);
    p.HoraSaida = Hora(edtViagem_HoraSaida);
    p.Horario_Sentido = cbxHorario_Sentido->Text();
    // A statement of its own parameters page may lack the service type and the trip kinds.
    p.Linha_Tipo = cbxLinha_Tipo ? cbxLinha_Tipo->Text() : QString();
    // A box the form does not have counts as checked, so a statement without trip kinds leaves
    // none of them out.
    const auto marcada = [](const TKyCheckBox* c) { return !c || c->isChecked(); };
    p.Normal = marcada(chkViagemNormal);
    p.Extra = marcada(chkViagemExtra);
    p.Deslocamento = marcada(chkViagemDeslocamento);
    p.Direta = marcada(chkViagemDireta);
    p.Intermediaria = marcada(chkViagemIntermediaria);
    p.Linhas = Linhas->Ids();
    // The schedule list may be null, depending on the picker; Horarios then keeps its default
    // value.
    if (Linhas->cdsHorarioPorLinha)
        p.Horarios = HorariosLista(*Linhas->cdsHorarioPorLinha);
    return p;
}

// Moving in the upper grid leads here, the engine filters cdsViagem, and the data change of
// dtsViagem then refreshes the "Detalhes" button.
void TFBaseDemoHorario::cdsHorarioAfterScroll()
{
    FDemo->FiltrarViagens();
}

// The guard repeats the button's enabling test because this method is public and can be called
// without the button. Trip 125, for instance, opens the registry with the filter "Viagem.Id =
// 125".
void TFBaseDemoHorario::navViagemDetalhesClick()
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty() || cdsViagem->FieldByName("Viagem_Id").IsNull())
        return;
    TFBaseAssDB::ClassExibir<TFCadViagem>(QStringLiteral("Viagem.Id = ")
                                          + QString::number(cdsViagem->FieldByName("Viagem_Id").AsInteger()));
}
