/*
 * Drives a page wizard that collects company, agency, period and ticket types, has the documents
 * of that period recorded, and shows the result as a month grid with one coloured circle per day.
 * Moving forward to the summary page validates the input, empties the grid and runs the
 * generation, which reads on one connection and writes on another. The grid's dataset is the
 * shared state: painting, sorting, opening a day's items and opening the cash movement all read
 * it. A day number ties the columns of one day together, so each action first turns the column it
 * is given into that number.
 */
#include "uRelatorioConferenciaDocumento.h"

#include "DataModule.h"
#include "Exception.h"
#include "FerramentasComum.h"
#include "Field.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uDemoMovimentoFinanceiro.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uPaginaAgencias.h"
#include "uPaginaEmpresas.h"
#include "uParametro.h"
#include "uRelatorioConferenciaDocumentoItem.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QStyle>
#include <QPainter>

using namespace conferencia;

namespace {

// The day's icon: grey without movement, then red, amber and green as the check advances.
QColor corSituacao(const QString& Situacao)
{
    // An empty situation, as on a day without movement, gives -1 from StatusSituacao and so falls
    // to the grey default.
    switch (StatusSituacao(Situacao)) {
    case 0: return QColor(0xd3, 0x2f, 0x2f);
    case 1: return QColor(0xf9, 0xa8, 0x25);
    case 2: return QColor(0x38, 0x8e, 0x3c);
    default: return QColor(0xbd, 0xbd, 0xbd);
    }
}

// Returns the day a grid column stands for, or 0 when it is not a day column; callers use 0 as "no
// day". "DiaCompetencia_7" gives 7, while "Empresa_Nome", "DiaCompetencia_32" and a suffix that is
// not a number all give 0.
int diaDaColuna(const QString& Campo)
{
    static const QString prefixo = QStringLiteral("DiaCompetencia_");
    if (!Campo.startsWith(prefixo))
        return 0;
    bool ok = false;
    const int d = Campo.mid(prefixo.size()).toInt(&ok);
    return ok && d >= 1 && d <= 31 ? d : 0;
}

} // namespace

// Builds the wizard's pages and their datasets and connects the handlers. The ticket types are not
// read here but on the first show of the form.
TfrmRelatorioConferenciaDocumento::TfrmRelatorioConferenciaDocumento(QWidget* AOwner, TDateTime Hoje)
    : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("frmRelatorioConferenciaDocumento"));
    setWindowTitle(QStringLiteral("Conferência de documentos"));
    resize(800, 560);
    // Both ends of the period start on the same day, with the time cut off, so an untouched form
    // covers one day.
    const Variant hoje(Hoje.datePart());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em \"Avançar\"",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8,
                              .StrZero = 5,
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 8, .StrZero = 4,
                              .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Width = 12, .Default = hoje,
                           .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Width = 12, .Default = hoje,
                           .Into = &edtDataFinal}),
        })});
    // clang-format on
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome}, ligacaoCodigo::Seccionamento(true));
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());

    FEmpresas = new TPaginaEmpresas(this, {.Lista = "cdsEmpresaEmtente",
                                           .Fonte = "dtsEmpresaEmtente",
                                           .Navegador = "navEmpresaEmtente",
                                           .Grade = "grdEmpresaEmtente"});
    // The lists, navigators and grids belong to the page helper; these members are further
    // pointers to the same objects.
    pagEmpresas = FEmpresas->pagEmpresas;
    cdsEmpresaEmtente = FEmpresas->cdsEmpresa;
    dtsEmpresaEmtente = FEmpresas->dtsEmpresa;
    navEmpresaEmtente = FEmpresas->navEmpresa;
    grdEmpresaEmtente = FEmpresas->grdEmpresa;

    FAgencias = new TPaginaAgencias(this, "Informe as agência que deseja filtrar no relatório e clique em \"avançar\"");
    pagAgencias = FAgencias->pagAgencias;
    // Here "Nova" adds an empty row for a typed code.
    FAgencias->navAgenciaEmitenteNovo->OnClick = [this](QObject*) {
        // A row still being edited is settled first, so that the new empty row does not mix with
        // it.
        FAgencias->cdsAgenciaEmitente->CheckBrowseMode();
        FAgencias->cdsAgenciaEmitente->Append();
    };

    // Ticket types.
    cdsTiposBilhetes = new TKyClientDataSet(this);
    cdsTiposBilhetes->setObjectName(QStringLiteral("cdsTiposBilhetes"));
    cdsTiposBilhetes->Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto},
                             {"Codigo", ftString, 5, "Código", 8},
                             {"Descricao", ftString, 50, "Descrição", 50, coSomenteLeitura}});
    cdsTiposBilhetes->FieldByName("Codigo").setRequired(true);
    cdsTiposBilhetes->AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
    cdsTiposBilhetes->setIndexFieldNames(QStringLiteral("Descricao"));
    // Every text set on the code passes through the lookup, whether typed in the grid or set while
    // the parameter is being loaded; that lookup is what fills the hidden Id and the read-only
    // description.
    FEventos.Ligar(cdsTiposBilhetes->FieldByName("Codigo").OnSetText,
                   [this](Field& f, const QString& t) { tipoBilheteSetText(f, t); });
    dtsTiposBilhetes = new TKyDataSource(cdsTiposBilhetes, this);
    dtsTiposBilhetes->setObjectName(QStringLiteral("dtsTiposBilhetes"));
    // clang-format off
    pagTipoBilhetes = MontarPagina(this, {.Name = "pagTipoBilhetes", .Title = "Bilhetes",
        .Subtitle = "Informe os tipos de bilhetes que devem ser filtrados para gerar consulta e clique em \"avançar\".",
        .Source = dtsTiposBilhetes,
        .Rows = {{.Kind = ckNavigator, .Name = "navTiposBilhetes",
                  .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel}, .Into = &navTiposBilhetes},
                 {.Kind = ckGrid, .Name = "grdTiposBilhetes", .Into = &grdTiposBilhetes}}});
    // clang-format on
    if (TKywwNavButton* b = navTiposBilhetes->Button(nbsInsert))
        b->setCaption(QStringLiteral("Novo"));
    grdTiposBilhetes->SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis);
    grdTiposBilhetes->OnLayoutChanged = [](TKyDBGrid& grade) {
        grade.SetButtonStyle(QStringLiteral("Codigo"), cbsEllipsis);
    };
    // A search given up leaves the list as it was. Otherwise the chosen type goes into the row
    // being edited, into a new row when the list is empty, or over the current row. The
    // description is cut to the field's 50 characters.
    grdTiposBilhetes->OnEditButtonClick = [this](TDBGrid&) {
        TTipoBilhete t;
        if (!GetBusca().TipoBilhete(t))
            return;
        if (!cdsTiposBilhetes->IsEditing())
            cdsTiposBilhetes->IsEmpty() ? cdsTiposBilhetes->Append() : cdsTiposBilhetes->Edit();
        cdsTiposBilhetes->ForceValue(QStringLiteral("Id"), t.Id);
        cdsTiposBilhetes->ForceValue(QStringLiteral("Codigo"), t.Codigo);
        cdsTiposBilhetes->ForceValue(QStringLiteral("Descricao"), t.Descricao.left(50));
    };

    // The month grid.
    cdsResumo = new TKyClientDataSet(this);
    cdsResumo->setObjectName(QStringLiteral("cdsResumo"));
    CriarCamposResumoConferencia(*cdsResumo);
    dtsResumo = new TKyDataSource(cdsResumo, this);
    dtsResumo->setObjectName(QStringLiteral("dtsResumo"));
    // The summary is display only: its rows change through the generation and through
    // AbrirDetalhes, not by typing in the grid.
    dtsResumo->setAutoEdit(false);
    // clang-format off
    pagResumo = MontarPagina(this, {.Name = "pagResumo", .Title = "Resumo",
        .Subtitle = "Resultado dos dados obtidos através dos parâmetros informados.", .Source = dtsResumo,
        .Rows = {{.Kind = ckNavigator, .Name = "navResumo", .Buttons = {nbsCustom}, .Into = &navResumo},
                 {.Kind = ckGrid, .Name = "grdResumo", .Into = &grdResumo},
                 {.Kind = ckLabel, .Name = "lblSemMovimentacao", .Caption = "Sem movimentação."},
                 {.Kind = ckLabel, .Name = "lblPendente", .Caption = "Pendente.", .Beside = true},
                 {.Kind = ckLabel, .Name = "lblRecebido", .Caption = "Recebido.", .Beside = true},
                 {.Kind = ckLabel, .Name = "lblConferido", .Caption = "Conferido.", .Beside = true}}});
    // clang-format on
    navResumoDetalhar = BotaoNavegador(navResumo, {.Name = "navResumoDetalhar",
                                                   .Caption = "Detalhar",
                                                   .Icon = QStyle::SP_FileDialogInfoView,
                                                   .OnClick = [this] { AbrirDetalhes(); }});
    navResumoMovimentoFinanceiro = BotaoNavegador(navResumo, {.Name = "navResumoMovimentoFinanceiro",
                                                              .Caption = "Movimento Financeiro",
                                                              .Icon = QStyle::SP_FileDialogDetailedView,
                                                              .OnClick = [this] { MovimentoFinanceiro(); }});
    grdResumo->setReadOnly(true);
    grdResumo->setExOptions(grdResumo->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    grdResumo->OnDblClick = [this](TDBGrid&) { AbrirDetalhes(); };
    // Paints the day cells by hand, since their own field holds no text. The situation comes from
    // the row being painted, not from the dataset's current record, which may be another one.
    grdResumo->OnDrawColumnCell = [this](TDBGrid&, TGridCell& cell, TColumn& coluna, TGridDrawState) {
        const int dia = diaDaColuna(coluna.FieldName());
        if (!dia || cell.row < 0)
            return;
        const QString situacao = cdsResumo->ViewValue(cell.row, cdsResumo->FieldByName(CampoSituacao(dia))).toString();
        // The circle leaves a margin of 3 pixels on each side and never gets smaller than 6: a
        // cell of 40 by 20 gives 14, one of 10 by 10 gives 6 instead of 4.
        const int lado = std::max(6, std::min(cell.rect.width(), cell.rect.height()) - 6);
        QRect r(0, 0, lado, lado);
        r.moveCenter(cell.rect.center());
        // The painter is shared with the rest of the grid's drawing, so its pen, brush and
        // antialiasing are put back afterwards.
        cell.painter->save();
        cell.painter->setRenderHint(QPainter::Antialiasing);
        cell.painter->setPen(Qt::NoPen);
        cell.painter->setBrush(corSituacao(situacao));
        cell.painter->drawEllipse(r);
        cell.painter->restore();
    };
    FEventos.Conectar(grdResumo->horizontalHeader(), &QHeaderView::sectionClicked, this,
                      [this](int coluna) { ordenarPorColuna(coluna); });
}

void TfrmRelatorioConferenciaDocumento::FormShow()
{
    TFBaseAssMap::FormShow();
    if (!FTiposLidos) {
        // Set before the loading, so that showing the form again neither appends the types twice
        // nor repeats a load that failed.
        FTiposLidos = true;
        PreencherTiposBilhetes();
    }
}

// Fills the list from a comma-separated parameter. Each code takes the same path as a typed one,
// so "1,02" becomes the rows "01" and "02" with their ids and descriptions, provided both are
// registered. A code that is not found stops the loading with its error, and the rows already
// posted stay.
void TfrmRelatorioConferenciaDocumento::PreencherTiposBilhetes()
{
    const QString valor = GetParametro().AsString(QStringLiteral("TiposDeBilhetesConferenciaDocumento")).trimmed();
    if (valor.isEmpty())
        return;
    for (const QString& codigo : valor.split(QLatin1Char(','))) {
        cdsTiposBilhetes->Append();
        try {
            cdsTiposBilhetes->FieldByName("Codigo").setText(codigo);
            cdsTiposBilhetes->Post();
        } catch (...) {
            // Drops the half-filled row, so that the dataset is not left inserting when the error
            // moves on.
            cdsTiposBilhetes->Cancel();
            throw;
        }
    }
    cdsTiposBilhetes->First();
}

void TfrmRelatorioConferenciaDocumento::tipoBilheteSetText(Field& Campo, const QString& Texto)
{
    TKyClientDataSet& l = *cdsTiposBilhetes;
    if (Texto.trimmed().isEmpty()) {
        // Clearing the code clears the whole row, otherwise the id and description of the former
        // type would remain beside an empty code.
        for (const char* f : {"Id", "Codigo", "Descricao"})
            l.ForceValue(QString::fromLatin1(f), Variant::null());
        return;
    }
    // Only digits name a ticket type: anything else is refused before it reaches a statement.
    const QString codigo = CodigoTipoBilhete(Texto);
    // A text that is not a valid code runs no query and ends in the same error as a code that is
    // not found. If several types share a code, the one with the lowest Id is taken.
    auto q = codigo.isEmpty() ? nullptr
                              : KyOpenQuery(DM->ConnectionLeitura,
                                            QStringLiteral("SELECT Id, Codigo, Descricao FROM TipoBilhete"
                                                           " WHERE Codigo = :C ORDER BY Id LIMIT 1"),
                                            {{"C", codigo}});
    // The message shows the normalised code when there is one, else the text as typed: "7" is
    // reported as "07", "abc" as "abc".
    if (!q || q->IsEmpty())
        throw Exception(QStringLiteral("Tipo de bilhete não cadastrado ou inválido %1")
                            .arg(codigo.isEmpty() ? Texto.trimmed() : codigo));
    l.ForceValue(QStringLiteral("Id"), q->FieldByName("Id").Value());
    Campo.setAsString(q->FieldByName("Codigo").AsString());
    l.ForceValue(QStringLiteral("Descricao"), Variant(q->FieldByName("Descricao").AsString().left(50)));
}

// Collects the filters from all pages. For the company and for the agency, a typed code wins over
// the list chosen on the later page, which is then not even read.
TParametrosConferencia TfrmRelatorioConferenciaDocumento::Parametros()
{
    TParametrosConferencia p;
    // The code is zero-filled to five digits, "12" becoming "00012"; a blank one must stay empty,
    // because empty is what lets the list apply.
    p.Empresa =
        edtEmpresa_Codigo->Text().trimmed().isEmpty() ? QString() : KyPrepareText(edtEmpresa_Codigo->Text(), true, 5);
    if (p.Empresa.isEmpty())
        p.Empresas = FEmpresas->Ids();
    p.Agencia = CodigoSeccionamento(edtAgencia_Codigo->Text());
    if (p.Agencia.isEmpty())
        p.Agencias = FAgencias->Ids();
    // The sector condition is the last resort: it is set only for a restricted user when neither
    // an agency code nor an agency list narrows the query.
    if (p.Agencia.isEmpty() && p.Agencias.isEmpty() && DM->RestringirSetor())
        p.FiltroSetor = DM->FiltroSetor(QStringLiteral("<agency column>"));
    p.TiposBilhete = TiposDeBilhetes();
    p.DataInicial = edtDataInicial->Date().toQDate();
    p.DataFinal = edtDataFinal->Date().toQDate();
    return p;
}

// Gives the codes normalised and without repetition, so rows "1" and "01" yield a single "01". An
// empty result means every type. The walk moves the list's cursor to its end.
QStringList TfrmRelatorioConferenciaDocumento::TiposDeBilhetes()
{
    // Settles a row still being edited before the list is walked, since moving through the rows
    // needs browse mode.
    cdsTiposBilhetes->CheckBrowseMode();
    QStringList r;
    for (cdsTiposBilhetes->First(); !cdsTiposBilhetes->Eof(); cdsTiposBilhetes->Next()) {
        const QString c = CodigoTipoBilhete(cdsTiposBilhetes->FieldByName("Codigo").AsString());
        if (!c.isEmpty() && !r.contains(c))
            r << c;
    }
    return r;
}

// Blank is accepted unless the user is restricted to a sector. For a filled code, an empty name is
// the sign that the lookup found no agency, which is why a pending validation has to run first.
void TfrmRelatorioConferenciaDocumento::validarAgencia()
{
    if (!edtAgencia_Codigo->Validated())
        edtAgencia_Codigo->Validate();
    const QString agencia = CodigoSeccionamento(edtAgencia_Codigo->Text());
    if (agencia.isEmpty()) {
        if (DM->RestringirSetor())
            RaiseControlError(edtAgencia_Codigo,
                              QStringLiteral("O campo '%1' não pode ficar em branco.").arg(QStringLiteral("Agência")));
    } else if (edtAgencia_Nome->Text().isEmpty()) {
        RaiseControlError(edtAgencia_Codigo, QStringLiteral("Agência não cadastrada ou indisponível: %1").arg(agencia));
    }
}

void TfrmRelatorioConferenciaDocumento::validarParametros()
{
    if (!edtEmpresa_Codigo->Validated())
        edtEmpresa_Codigo->Validate();
    validarAgencia();
    for (TKywwDBDateTimePicker* d : {edtDataInicial, edtDataFinal})
        if (d->Date().isZero())
            RaiseControlError(d, QStringLiteral("O campo '%1' não pode ficar em branco.").arg(d->LabelCaption()));
    const QDate de = edtDataInicial->Date().toQDate();
    const QDate ate = edtDataFinal->Date().toQDate();
    if (ate < de)
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido."));
    // The difference does not count the first day: 1 January to 1 February is 31 and passes
    // without a question, 1 January to 2 February is 32 and asks. Declining raises EAbort, which
    // leaves the page change.
    if (de.daysTo(ate) > 31
        && !ConfirmMsg(QStringLiteral("Atenção: Período maior que 31 dias, o relatório poderá demorar devido a"
                                      " quantidade de dias.\nDeseja continuar?")))
        throw EAbort();
}

void TfrmRelatorioConferenciaDocumento::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Taken before the base class runs, because the base receives ToPage by reference and may
    // change it or set it to null.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (!daPagina || !ToPage)
        return;
    if (daPagina == pagMestre)
        validarParametros();
    // Only a forward move to the summary generates; every other page change ends here.
    if (ToPage != pagResumo || Assistente->indexOf(ToPage) <= Assistente->indexOf(daPagina))
        return;
    // Without a chosen agency list the agency code is what counts, so it is checked once more.
    // This comes before the grid is emptied, so a refusal keeps the previous result.
    if (FAgencias->Ids().isEmpty())
        validarAgencia();
    cdsResumo->EmptyDataSet();
    GerarResumo();
}

void TfrmRelatorioConferenciaDocumento::GerarResumo()
{
    // Read before the grid is detached, so an error while collecting the filters leaves the screen
    // untouched.
    const TParametrosConferencia p = Parametros();
    TKyWaitDlg espera;
    espera.setShowCancel(true);
    espera.Show(QStringLiteral("Aguarde..."), QString());
    // The grid is detached so that it does not follow each row being added. The guard attaches it
    // again on every way out, including an exception, in which case the rows filled so far are
    // shown.
    dtsResumo->setDataSet(nullptr);
    const auto religar = qScopeGuard([this] {
        dtsResumo->setDataSet(cdsResumo);
        cdsResumo->First();
    });
    // The namespace must be written out: inside this class the plain name finds this method and
    // hides the function of the same name.
    conferencia::GerarResumo(DM->ConnectionLeitura, DM->Connection, GetSession().GetAsInteger("Usuario_Id"), p,
                             *cdsResumo, [&espera](const QString& titulo, const QString& texto) {
                                 espera.setTitle(titulo);
                                 espera.setMsg(texto);
                                 espera.Update(true);
                             });
}

// Turns the selected cell into its date: with "DiaCompetencia_5" selected, the date is read from
// "DataCompetencia_5" of the current row. Another column or an empty grid raises an error, whereas
// a day without a stored date returns a zero date that the caller has to deal with.
TDateTime TfrmRelatorioConferenciaDocumento::DiaEscolhido()
{
    const Field* f = grdResumo->SelectedField();
    const int dia = f ? diaDaColuna(f->FieldName()) : 0;
    if (!dia || cdsResumo->IsEmpty())
        throw Exception(QStringLiteral("Selecione uma data na conferência de documentos."));
    const Field& data = cdsResumo->FieldByName(CampoData(dia));
    return data.IsNull() ? TDateTime() : data.AsDateTime().datePart();
}

void TfrmRelatorioConferenciaDocumento::AbrirDetalhes()
{
    const TDateTime dia = DiaEscolhido();
    int status = 0;
    if (!ExibirConferenciaDocumentoItem(cdsResumo->FieldByName("Empresa_Id").AsInteger(),
                                        cdsResumo->FieldByName("Agencia_Id").AsInteger(), dia, TiposDeBilhetes(),
                                        status))
        return;
    cdsResumo->Edit();
    // The day of the month leads back to the column set: 5 March with status 1 writes "Recebido"
    // into "Situacao_5". This updates only the row on screen, which saves generating the summary
    // again.
    cdsResumo->FieldByName(CampoSituacao(dia.toQDate().day())).setAsString(SituacaoStatus(status));
    cdsResumo->Post();
    // The circle is drawn from the situation field, not from the day column's own value, so a
    // repaint is requested explicitly.
    grdResumo->viewport()->update();
}

void TfrmRelatorioConferenciaDocumento::MovimentoFinanceiro()
{
    const TDateTime dia = DiaEscolhido();
    if (dia.isZero())
        throw Exception(QStringLiteral("Data selecionada sem movimentação."));
    ExibirFechamentoCaixa(cdsResumo->FieldByName("Empresa_Codigo").AsString(),
                          cdsResumo->FieldByName("Agencia_Codigo").AsString(), dia);
}

void TfrmRelatorioConferenciaDocumento::ordenarPorColuna(int Coluna)
{
    const auto& colunas = grdResumo->Columns();
    // The click comes from the header with a position, which is checked against the grid's columns
    // before it is used as an index.
    if (Coluna < 0 || Coluna >= int(colunas.size()))
        return;
    const QString campo = colunas[std::size_t(Coluna)]->FieldName();
    // A day column orders by that day's situation.
    const int dia = diaDaColuna(campo);
    // The day column itself holds no text to sort by. The situations are ordered as text, so
    // "Conferido" comes before "Pendente" and "Recebido", not in the order the check advances.
    cdsResumo->setIndexFieldNames(dia ? CampoSituacao(dia) : campo);
}

TfrmRelatorioConferenciaDocumento* ExibirRelatorioConferenciaDocumento()
{
    return ShowForm<TfrmRelatorioConferenciaDocumento>(nullptr);
}
