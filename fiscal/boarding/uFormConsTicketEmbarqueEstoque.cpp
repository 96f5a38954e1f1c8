/*
 * Runs a two-page wizard that searches the stock of boarding tickets and browses what it finds.
 * Entering the result page from another page first checks the parameters and then runs the query.
 * Parametros reads the controls afresh for each query, so a correction made during the check
 * reaches it. FResultado owns the rows and dtsResultado only points at them for the grid. The
 * toolbar moves between groups of rows through the Intervalo column and opens the sold ticket of
 * the current row.
 */
#include "uFormConsTicketEmbarqueEstoque.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>

TFormConsTicketEmbarqueEstoque::TFormConsTicketEmbarqueEstoque(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FormConsTicketEmbarqueEstoque"));
    setWindowTitle(QStringLiteral("Consulta de estoque de ticket de embarque"));
    resize(700, 480);
    // Adapts a callback without arguments to the QObject* signature that the page events expect.
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros para a consulta e clique em Avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            {{.Name = "edtNumeroInicial", .Caption = "N° inicial", .Width = 12, .MaxLength = 45,
              .Into = &edtNumeroInicial},
             {.Name = "edtNumeroFinal", .Caption = "Nº final", .Width = 12, .Beside = true, .DataType = dtInteger,
              .Into = &edtNumeroFinal},
             LinhaSimNao({.Name = "cbxCancelado", .Caption = "Cancelado?", .Beside = true, .Default = 0,
                          .Into = &cbxCancelado}, true),
             LinhaSimNao({.Name = "cbxUtilizado", .Caption = "Utilizado?", .Beside = true, .Default = 0,
                          .Into = &cbxUtilizado}, true)},
            LinhasCodigoNome({.Name = "edtEmbarque_Codigo", .Caption = "Embarque em", .Width = 6,
                              .OnButtonClick = evento([this] {
                                  // A cancelled search leaves the code and name as they were.
                                  TSeccionamento s;
                                  if (!GetBusca().SeccionamentoEstoque(s, true))
                                      return;
                                  // Code and name come from the same chosen record, so the code is
                                  // marked as validated once both are in place.
                                  edtEmbarque_Codigo->setText(s.Codigo);
                                  edtEmbarque_Nome->setText(s.Nome);
                                  edtEmbarque_Codigo->setValidated(true);
                              }),
                              .StrZero = 4,
                              .OnValidate = evento([this] {
                                  // Clearing the code clears the name too. Validar depends on this
                                  // pairing: a filled code beside an empty name means the stop was
                                  // not found.
                                  const QString c = edtEmbarque_Codigo->Text().trimmed();
                                  edtEmbarque_Nome->setText(c.isEmpty() ? QString() : DM->SeccionamentoEstoque_Nome(c, true));
                              }),
                              .Into = &edtEmbarque_Codigo},
                             "edtEmbarque_Nome", &edtEmbarque_Nome),
            {{.Kind = ckComboBox, .Name = "cbxTipo", .Caption = "Tipo", .Width = 18,
              .Items = {"Código de barras", "QR Code"}, .Style = csDropDownList, .Default = 0,
              .OnChange = evento([this] { TipoChange(); }), .Into = &cbxTipo}},
        })});
    // clang-format on
    edtEmbarque_Codigo->setText(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")));
    // The session's own stop is the starting boarding point. Its name is looked up here so that
    // the pair is complete before the user touches the field.
    edtEmbarque_Nome->setText(DM->SeccionamentoEstoque_Nome(edtEmbarque_Codigo->Text(), true));

    // No data set is attached until Atualizar has run its first query.
    dtsResultado = new TKyDataSource(nullptr, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    dtsResultado->setAutoEdit(false);
    TKywwDBNavigator* nav = nullptr;
    pagResultado = MontarPagina(
        this, {.Name = "pagResultado",
               .Title = "Resultado",
               .Subtitle = "Por questão de segurança e desempenho, são exibidas no máximo 1000 linhas no resultado da "
                           "consulta.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Source = dtsResultado,
               .Rows = {{.Kind = ckNavigator, .Name = "navResultado", .Buttons = {nbsCustom}, .Into = &nav},
                        {.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado}}});
    navResultadoAtualizar = BotaoNavegador(nav, {.Name = "navResultadoAtualizar",
                                                 .Caption = "Atualizar",
                                                 .Icon = QStyle::SP_BrowserReload,
                                                 .OnClick = [this] { Atualizar(); }});
    navResultadoProximo = BotaoNavegador(nav, {.Name = "navResultadoProximo",
                                               .Caption = "Próximo intervalo",
                                               .Icon = QStyle::SP_ArrowDown,
                                               .OnClick = [this] { ProximoIntervalo(); }});
    navResultadoAnterior = BotaoNavegador(nav, {.Name = "navResultadoAnterior",
                                                .Caption = "Intervalo anterior",
                                                .Icon = QStyle::SP_ArrowUp,
                                                .OnClick = [this] { IntervaloAnterior(); }});
    navResultadoDetalhes = BotaoNavegador(nav, {.Name = "navResultadoDetalhes",
                                                .Caption = "Detalhes da passagem",
                                                .Icon = QStyle::SP_FileDialogContentsView,
                                                .OnClick = [this] { Detalhes(); }});
    VincularServico<IDetalhePassagem>(navResultadoDetalhes);
    grdResultado->setReadOnly(true);
    // Used and cancelled in red; the odd intervals on the alternate colour.
    grdResultado->OnGetColor = [this](TKyDBGrid& g, const Field& f, QColor& fundo, QColor& fonte) {
        // The grid can ask for colours before the first query, when there are no rows to read.
        if (!FResultado)
            return;
        // Values are taken from the row being painted, not from the current record, so painting
        // never moves the cursor. Intervals 0, 2 and 4 keep the normal background, while 1 and 3
        // get the pale yellow.
        const int linha = g.DrawnRow();
        const Field& intervalo = FResultado->FieldByName(QStringLiteral("Intervalo"));
        if (FResultado->ViewValue(linha, intervalo).toInt() % 2 == 1)
            fundo = QColor(255, 255, 225);
        // Tests the cell's own field, so a ticket that is used but not cancelled has red text in
        // Utilizado only.
        if ((f.FieldName() == QLatin1String("Utilizado") || f.FieldName() == QLatin1String("Cancelado"))
            && FResultado->ViewValue(linha, f).toBool())
            fonte = Qt::red;
    };
    lblStatus = new QLabel(pagResultado);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    pagResultado->layout()->addWidget(lblStatus);
    // Brings the captions and the final number field in line with the initial choice, the bar
    // code.
    TipoChange();
}

TFormConsTicketEmbarqueEstoque::~TFormConsTicketEmbarqueEstoque() = default;

bool TFormConsTicketEmbarqueEstoque::eEmbarqueAlfaNumerico() const
{
    // Depends on the order of the items in cbxTipo: index 1 is the QR code.
    return cbxTipo->ItemIndex() == 1;
}

// A QR ticket is searched by one code, so the first field changes its caption and the end of the
// range is hidden. A bar code search needs both ends.
void TFormConsTicketEmbarqueEstoque::TipoChange()
{
    const bool qr = eEmbarqueAlfaNumerico();
    edtNumeroInicial->setLabelCaption(qr ? QStringLiteral("Ticket") : QStringLiteral("N° inicial"));
    edtNumeroFinal->setVisible(!qr);
}

// Turns the controls into query parameters without checking them; Validar does that beforehand.
// Numbers left blank keep the default value of the structure.
TParametrosEstoqueTicket TFormConsTicketEmbarqueEstoque::Parametros() const
{
    TParametrosEstoqueTicket p;
    p.QRCode = eEmbarqueAlfaNumerico();
    const QString ini = edtNumeroInicial->Text().trimmed();
    // A QR code stays text, since it may hold letters, while a bar code number is passed as a
    // 64-bit integer.
    if (!ini.isEmpty())
        p.NumeroInicial = p.QRCode ? Variant(ini) : Variant(ini.toLongLong());
    if (!edtNumeroFinal->IsNull())
        p.NumeroFinal = Variant(qint64(edtNumeroFinal->Text().trimmed().toLongLong()));
    // Keeps three states apart: the first entry or no selection gives -1, the second gives 1 and a
    // later one gives 0.
    const auto simNao = [](const TKyComboBox* c) { return c->ItemIndex() <= 0 ? -1 : c->ItemIndex() == 1 ? 1 : 0; };
    p.Cancelado = simNao(cbxCancelado);
    p.Utilizado = simNao(cbxUtilizado);
    p.Embarque_Codigo = edtEmbarque_Codigo->Text().trimmed();
    return p;
}

// Each failed check raises an error on the control concerned, which also keeps the caller from
// going on to the query. The range checks apply to bar codes only; the boarding point is checked
// for both types.
void TFormConsTicketEmbarqueEstoque::Validar()
{
    if (!eEmbarqueAlfaNumerico()) {
        const QString branco = QStringLiteral("O campo '%s' não pode ficar em branco.");
        bool ok = false;
        // The conversion fails on empty text as well as on letters, so both end in the same
        // message.
        const qint64 ini = edtNumeroInicial->Text().trimmed().toLongLong(&ok);
        if (!ok)
            RaiseControlErrorFmt(edtNumeroInicial->Editor(), branco, {Variant(QStringLiteral("N° inicial"))});
        if (edtNumeroFinal->IsNull())
            RaiseControlErrorFmt(edtNumeroFinal->Editor(), branco, {Variant(QStringLiteral("Nº final"))});
        const qint64 fim = edtNumeroFinal->Text().trimmed().toLongLong();
        // Equal ends are accepted and search for a single number.
        if (fim < ini)
            RaiseControlError(edtNumeroInicial->Editor(), QStringLiteral("Intervalo inválido."));
        // A value comes back only when the range is too long, and it is the last number allowed.
        // It is written into the field itself because Parametros reads the range from there.
        if (const auto ate = FinalPermitidoEstoqueTicket(ini, fim)) {
            WarningMsgFmt(
                QStringLiteral(
                    "O intervalo informado é maior que o permitido.\rSerá considerado o intervalo de %d a %d."),
                {Variant(ini), Variant(*ate)});
            edtNumeroFinal->setText(QString::number(*ate));
        }
    }
    // Runs the name lookup now, so the test below sees the name that belongs to the code as typed.
    // An empty code is accepted.
    edtEmbarque_Codigo->Validate();
    const QString codigo = edtEmbarque_Codigo->Text().trimmed();
    if (!codigo.isEmpty() && edtEmbarque_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtEmbarque_Codigo->Editor(),
                             QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"), {Variant(codigo)});
}

void TFormConsTicketEmbarqueEstoque::Atualizar()
{
    QElapsedTimer relogio;
    relogio.start();
    std::unique_ptr<TKyClientDataSet> r;
    // The query runs inside the wait dialog, with cancelling switched off, and leaves its rows in
    // r.
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { r = ConsultarEstoqueTicket(DM->Connection, Parametros()); });
    // The data source must move to the new rows before FResultado takes them over, because that
    // assignment destroys the old data set. In the reverse order the data source would point at
    // freed memory for a moment.
    dtsResultado->setDataSet(r.get());
    FResultado = std::move(r);
    FResultado->AfterScroll = [this](DataSet&) { HabilitarDetalhes(); };
    FResultado->First();
    // Sets the button for the first row without depending on First to raise a scroll event, which
    // matters for an empty result.
    HabilitarDetalhes();
    // The time covers the query and the binding to the grid, in seconds with one decimal: 1234 ms
    // is shown as 1,2.
    lblStatus->setText(
        QStringLiteral(" %1 segundo(s) %2 registro(s)")
            .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(relogio.elapsed() / 1000.0, 'f', 1))
            .arg(FResultado->RecordCount()));
}

void TFormConsTicketEmbarqueEstoque::HabilitarDetalhes()
{
    // Only a row with a positive Passagem_Id has a sold ticket to open.
    navResultadoDetalhes->setEnabled(FResultado && !FResultado->IsEmpty()
                                     && FResultado->FieldByName(QStringLiteral("Passagem_Id")).AsInteger() > 0);
}

// Walks forward from the current row to the first one with a higher interval number. This needs
// the rows in ascending interval order.
void TFormConsTicketEmbarqueEstoque::ProximoIntervalo()
{
    if (!FResultado || FResultado->IsEmpty())
        return;
    const int atual = FResultado->FieldByName(QStringLiteral("Intervalo")).AsInteger();
    const int marca = FResultado->RecNo();
    for (FResultado->Next(); !FResultado->Eof(); FResultado->Next())
        if (FResultado->FieldByName(QStringLiteral("Intervalo")).AsInteger() > atual)
            return;
    // The current interval was the last one, so the cursor returns to the row it started from
    // instead of staying at the end.
    FResultado->setRecNo(marca);
}

void TFormConsTicketEmbarqueEstoque::IntervaloAnterior()
{
    if (!FResultado || FResultado->IsEmpty())
        return;
    const int atual = FResultado->FieldByName(QStringLiteral("Intervalo")).AsInteger();
    // Intervals count from 0, so nothing comes before this one.
    if (atual == 0)
        return;
    // Searching from the top lands on the first row of the previous interval; walking backwards
    // would meet its last row first. From interval 3 it stops at the first row numbered 2, which
    // relies on numbering without gaps.
    for (FResultado->First(); !FResultado->Eof(); FResultado->Next())
        if (FResultado->FieldByName(QStringLiteral("Intervalo")).AsInteger() == atual - 1)
            return;
}

void TFormConsTicketEmbarqueEstoque::Detalhes()
{
    if (!FResultado || FResultado->IsEmpty())
        return;
    const int id = FResultado->FieldByName(QStringLiteral("Passagem_Id")).AsInteger();
    // Repeats the button's condition because this method is public and can be called without the
    // button.
    if (id <= 0)
        return;
    // The result row holds only the ticket's id, so the columns that the detail view receives are
    // read here. If the ticket is not found, nothing opens.
    auto q = KyOpenQuery(DM->Connection,
                         QStringLiteral("SELECT Codigo, TRIM(Modelo) AS Modelo, TRIM(Serie) AS Serie, Bilhete"
                                        " FROM RoDaz.MVDQA50 WHERE Id = :Id"),
                         {{"Id", id}});
    if (q->IsEmpty())
        return;
    AbrirDetalhePassagemDaLinha(*q);
}

void TFormConsTicketEmbarqueEstoque::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is noted before the base class runs. ToPage is tested afterwards, since
    // it is passed by reference and the base class may change it.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // The query runs only on arrival from another page; later refreshes go through the Atualizar
    // button.
    if (ToPage == pagResultado && daPagina != pagResultado) {
        Validar();
        Atualizar();
    }
}

TFormConsTicketEmbarqueEstoque* ExibirFormConsTicketEmbarqueEstoque()
{
    return ShowForm<TFormConsTicketEmbarqueEstoque>(nullptr);
}
