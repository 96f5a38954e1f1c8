/*
 * Lets the user type fares over computed ones, as a page added to the itinerary filter wizard. The
 * filter's edits become a TFiltroTarifaManual, the load fills cdsTarifa with it, and the grid,
 * export, import and undo work on those rows in memory; dsTarifaManual comes in only when saving.
 * Each fare is held as the current value and the loaded one, and comparing with the loaded value
 * is what undo relies on. Preparar must run before a load, since it defines the fields and hooks
 * their handlers. Leaving the page, reloading and closing pass through VerificarSalvarTarifas,
 * whose Cancel stops the action by an exception.
 */
#include "uCadTarifaManual.h"

#include "DataModule.h"
#include "DataSetModel.h"
#include "Exception.h"
#include "Formats.h"
#include "KyAmpulheta.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyRadioDlg.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "uAreaTrabalho.h"
#include "uControlesRotulados.h"
#include "uGerarTarifaManualDlg.h"
#include "uRedeFormularios.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFileDialog>
#include <QLabel>
#include <QScopeGuard>

namespace {

const QString SFiltroXlsx = QStringLiteral("Excel xlsx (*.xlsx)");

// The chosen file of a file chooser titled Titulo over .xlsx files; empty when cancelled.
QString escolherArquivo(QWidget* pai, const QString& titulo, bool salvar)
{
    // One dialog serves both directions: saving accepts a name that does not exist yet, opening
    // demands an existing file. An empty result means that the user gave up, so callers test for
    // it before doing anything else.
    QFileDialog dlg(pai);
    dlg.setWindowTitle(titulo);
    dlg.setAcceptMode(salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(salvar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (salvar)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setNameFilters({SFiltroXlsx});
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

// A progress window "Aguarde..." over work that reports what it did of its total.
class Progresso {
public:
    // The window is set up here but stays hidden, because the total is known only at the first
    // report.
    explicit Progresso(const QString& legenda)
    {
        m_dlg.setTitle(QStringLiteral("Aguarde..."));
        m_dlg.setCaption(legenda);
        m_dlg.setShowElapsedTime(true);
        m_dlg.setShowPercent(true);
        m_dlg.setShowCancel(false);
    }
    // Closing in the destructor takes the window down at the end of the caller's block, also when
    // the work throws.
    ~Progresso() { m_dlg.Close(); }
    // Makes the callback handed to the worker. It captures this, so it must not be called after
    // the Progresso object is gone; the callers keep both in the same block.
    TProgressoPlanilha avisar()
    {
        return [this](int feito, int total) {
            if (!m_mostrado) {
                // At least 1, so that work with a total of 0 still gives the window a valid range.
                m_dlg.setMax(std::max(1, total));
                m_dlg.Show();
                m_mostrado = true;
            }
            // The report is an absolute count while the window advances by steps, so the
            // difference is taken: at position 40, a report of 55 gives a step of 15. A report
            // behind the position gives 0 instead of moving backwards.
            m_dlg.setStep(std::max(0, feito - m_dlg.Position()));
            m_dlg.StepIt(false);
        };
    }

private:
    TKyProgressDlg m_dlg;
    bool m_mostrado = false;
};

} // namespace

// Builds the datasets, the fare page and its handlers, but neither connects nor loads anything:
// cdsTarifa gets its fields in Preparar and its rows when the page is entered.
TFCadTarifaManual::TFCadTarifaManual(QWidget* AOwner) : TFFiltroItinerarioDlg(AOwner)
{
    setObjectName(QStringLiteral("FCadTarifaManual"));
    setWindowTitle(QStringLiteral("Tarifa manual"));
    setHelpContext(31);
    setBorderStyle(bsSizeable);
    setBorderIcons(biSystemMenu | biMinimize | biMaximize);
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros para filtrar os itinerários e clique em Avançar."));

    cdsTarifa = new TKyClientDataSet(this);
    cdsTarifa->setObjectName(QStringLiteral("cdsTarifa"));
    dtsTarifa = new TKyDataSource(cdsTarifa, this);
    dtsTarifa->setObjectName(QStringLiteral("dtsTarifa"));
    dsTarifaManual = new TKyZDataSet(this);
    dsTarifaManual->setObjectName(QStringLiteral("dsTarifaManual"));

    pagTarifa = new WizardPage(Assistente);
    pagTarifa->setObjectName(QStringLiteral("pagTarifa"));
    pagTarifa->setTitle(QStringLiteral("Tarifas"));
    pagTarifa->setSubtitle(QStringLiteral(
        "Informe as tarifas manuais e clique em Salvar para gravar as alterações. Tarifas calculadas são exibidas em "
        "preto, as manuais em azul e alterações pendentes em vermelho."));
    auto* caixa = new QVBoxLayout(pagTarifa);
    const int altura = AlturaLegenda(pagTarifa);
    caixa->setContentsMargins(8, 8, 8, 8);
    caixa->setSpacing(6);

    navTarifa = new TKywwDBNavigator(pagTarifa);
    navTarifa->setObjectName(QStringLiteral("navTarifa"));
    navTarifa->setDataSource(dtsTarifa);
    // Of the navigator's own buttons only the edit one stays visible. The loop runs before the
    // form's buttons are added below, so it does not touch them.
    for (int i = 0; i < navTarifa->ButtonCount(); ++i)
        navTarifa->Buttons(i)->setVisible(navTarifa->Buttons(i)->Style() == nbsEdit);
    navTarifa->Button(nbsEdit)->setCaption(QStringLiteral("Alterar"));
    navTarifaSalvar = BotaoNavegador(
        navTarifa, {.Name = "navTarifaSalvar", .Caption = "Salvar", .Icon = QStyle::SP_DialogSaveButton});
    navTarifaCancelar = BotaoNavegador(
        navTarifa, {.Name = "navTarifaCancelar", .Caption = "Cancelar", .Icon = QStyle::SP_DialogCancelButton});
    navTarifaAtualizar = BotaoNavegador(
        navTarifa, {.Name = "navTarifaAtualizar", .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload});
    navTarifaGerar = BotaoNavegador(
        navTarifa, {.Name = "navTarifaGerar", .Caption = "Gerar", .Icon = QStyle::SP_FileDialogNewFolder});
    navTarifaExportar =
        BotaoNavegador(navTarifa, {.Name = "navTarifaExportar", .Caption = "Exportar", .Icon = QStyle::SP_ArrowUp});
    navTarifaImportar =
        BotaoNavegador(navTarifa, {.Name = "navTarifaImportar", .Caption = "Importar", .Icon = QStyle::SP_ArrowDown});
    navTarifaSalvar->OnClick = [this](QObject*) { SalvarTarifas(); };
    navTarifaCancelar->OnClick = [this](QObject*) { CancelarAlteracoes(); };
    navTarifaAtualizar->OnClick = [this](QObject*) { navTarifaAtualizarClick(); };
    navTarifaGerar->OnClick = [this](QObject*) { navTarifaGerarClick(); };
    navTarifaExportar->OnClick = [this](QObject*) { navTarifaExportarClick(); };
    navTarifaImportar->OnClick = [this](QObject*) { navTarifaImportarClick(); };
    caixa->addWidget(navTarifa);

    auto* painel = new QWidget(pagTarifa);
    painel->setObjectName(QStringLiteral("pnlTarifa"));
    auto* cabecalho = new QHBoxLayout(painel);
    // The top margin leaves room for the captions, which the edits show above themselves.
    cabecalho->setContentsMargins(0, altura + 4, 0, 0);
    cabecalho->setSpacing(6);
    // Makes a display of one field of the current row: read-only and out of the tab order, so it
    // follows the grid's cursor and fares are typed only in the grid.
    const auto dbEdit = [this, painel](const char* nome, const char* campo, const char* rotulo) {
        auto* e = new TKyDBEdit(painel);
        e->setObjectName(QString::fromLatin1(nome));
        e->setDataSource(dtsTarifa);
        e->setDataField(QString::fromLatin1(campo));
        e->setLabelPos(poTopLeft);
        e->setLabelCaption(QString::fromUtf8(rotulo));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    edtLinha_DescricaoTarifa = dbEdit("edtLinha_DescricaoTarifa", "Linha_Descricao", "Descrição da linha");
    edtPoderConcedente_DescricaoTarifa =
        dbEdit("edtPoderConcedente_DescricaoTarifa", "PoderConcedente_Descricao", "Poder concedente");
    edtVigenciaTarifa_Data = dbEdit("edtVigenciaTarifa_Data", "VigenciaTarifa_Data", "Vigência");
    edtVigenciaTarifa_Data->setFixedWidth(LarguraCaracteres(edtVigenciaTarifa_Data, 12));
    cabecalho->addWidget(edtLinha_DescricaoTarifa, 2);
    cabecalho->addWidget(edtPoderConcedente_DescricaoTarifa, 1);
    cabecalho->addWidget(edtVigenciaTarifa_Data);
    caixa->addWidget(painel);

    grdTarifa = new TKyDBGrid(pagTarifa);
    grdTarifa->setObjectName(QStringLiteral("grdTarifa"));
    grdTarifa->setHint(QStringLiteral("Pressione SHIFT+F3 para localizar"));
    grdTarifa->setShowHint(true);
    grdTarifa->setExOptions(grdTarifa->ExOptions() >> dgAllowDelete >> dgAllowInsert);
    grdTarifa->setDataSource(dtsTarifa);
    // Colours a fare by its state at paint time. Selected cells keep the selection's colours, and
    // a cell for which CorTarifaManual gives no valid colour is left to the default drawing.
    // Because the colour is computed while painting, code that changes the state of many rows at
    // once repaints the viewport.
    grdTarifa->OnDrawColumnCell = [this](TDBGrid& grade, TGridCell& cel, TColumn& coluna, TGridDrawState estado) {
        Field* campo = coluna.Field();
        if (!campo || !cdsTarifa->Active() || cel.row < 0 || grade.ShowSelection(estado))
            return;
        const QColor cor = CorTarifaManual(*cdsTarifa, cel.row, campo->FieldName());
        if (!cor.isValid())
            return;
        cel.fontColor = cor;
        grade.DefaultDrawColumnCell(cel, coluna, estado);
    };
    caixa->addWidget(grdTarifa, 1);

    auto* legendas = new QHBoxLayout;
    legendas->setSpacing(12);
    legendas->addWidget(LegendaCor(pagTarifa, QColor(Qt::black), QStringLiteral("Tarifa calculada")));
    legendas->addWidget(LegendaCor(pagTarifa, QColor(Qt::blue), QStringLiteral("Tarifa manual")));
    legendas->addWidget(LegendaCor(pagTarifa, QColor(Qt::red), QStringLiteral("Falta salvar")));
    legendas->addStretch(1);
    caixa->addLayout(legendas);
}

void TFCadTarifaManual::FormCreate()
{
    TFFiltroItinerarioDlg::FormCreate();
    CentrarNaAreaDeTrabalho(this);
    FValidaItinerarioLinha = false;
    Preparar();
}

// The order matters: PrepararCdsTarifaManual defines the fields of cdsTarifa, and only then can
// FieldByName find the four fares to hook their text handlers.
void TFCadTarifaManual::Preparar()
{
    TFFiltroItinerarioDlg::Preparar();
    dsTarifaManual->setConnection(&DM->Connection);
    PrepararDsTarifaManual(*dsTarifaManual);
    PrepararCdsTarifaManual(*cdsTarifa);
    for (const char* nome : CamposTarifa) {
        Field& f = cdsTarifa->FieldByName(nome);
        f.OnGetText = [this](Field& campo, QString& texto, bool exibindo) {
            texto = TextoTarifa(*cdsTarifa, campo.FieldName(), exibindo);
        };
        // Text from which LerTarifaDigitada gets no value clears the fare to null, rather than
        // storing zero or keeping the previous one.
        f.OnSetText = [](Field& campo, const QString& texto) {
            if (const std::optional<Currency> v = LerTarifaDigitada(texto))
                campo.setAsCurrency(*v);
            else
                campo.Clear();
        };
    }
    // Rows come only from the load.
    cdsTarifa->BeforeInsert = [this](DataSet&) {
        // EAbort is the silent exception, so an attempt to insert ends without a message. Code
        // that must add rows has to run with FCarregando set, as CarregarTarifas does.
        if (!FCarregando)
            throw EAbort();
    };
    // Only the four fares are typed.
    for (TColumn* c : grdTarifa->Columns()) {
        bool tarifa = false;
        for (const char* nome : CamposTarifa)
            tarifa = tarifa || c->FieldName().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
        c->setReadOnly(!tarifa);
    }
}

// Ids and the date are assigned only when their edit is filled; otherwise the field keeps the
// default of TFiltroTarifaManual. The codes are passed as typed, empty ones included.
TFiltroTarifaManual TFCadTarifaManual::Filtro() const
{
    TFiltroTarifaManual f;
    f.Empresa_Codigo = edtEmpresa_Codigo->Text();
    if (!edtPoderConcedente_Id->IsNull())
        f.PoderConcedente_Id = edtPoderConcedente_Id->AsInteger();
    f.Linha_Codigo = edtLinha_Codigo->Text();
    f.SeccInicial_Codigo = edtSeccInicial_Codigo->Text();
    f.SeccFinal_Codigo = edtSeccFinal_Codigo->Text();
    if (!edtTipoVeiculo_Id->IsNull())
        f.TipoVeiculo_Id = edtTipoVeiculo_Id->AsInteger();
    if (!cbxDataVigencia->Text().isEmpty())
        f.DataVigencia = StrToDate(cbxDataVigencia->Text());
    return f;
}

void TFCadTarifaManual::CarregarTarifas()
{
    TAmpulheta ampulheta;
    FCarregando = true;
    // The guard lowers the flag even when the load throws; left raised, it would let the user
    // insert rows in the grid.
    const auto fim = qScopeGuard([this] { FCarregando = false; });
    CarregarTarifasManuais(DM->Connection, Filtro(), *cdsTarifa);
}

void TFCadTarifaManual::SalvarTarifas()
{
    TAmpulheta ampulheta;
    SalvarTarifasManuais(*dsTarifaManual, *cdsTarifa);
    // Saving changes which fares count as pending, so the visible cells are painted again to
    // update their colours.
    grdTarifa->viewport()->update();
}

void TFCadTarifaManual::VerificarSalvarTarifas()
{
    // Settles a row still being edited first, so that its fares are counted by TarifasPendentes
    // below.
    if (cdsTarifa->Active())
        cdsTarifa->CheckBrowseMode();
    VerificarSalvarCopia(TarifasPendentes(*cdsTarifa), [this] { SalvarTarifas(); });
}

void TFCadTarifaManual::CancelarAlteracoes()
{
    TKyRadioDlg dlg;
    dlg.setTitle(QStringLiteral("Cancelar alterações"));
    dlg.setItems({QStringLiteral("Registro corrente"), QStringLiteral("Todos os registros")});
    dlg.setItemIndex(0);
    if (!dlg.Execute() || cdsTarifa->IsEmpty())
        return;
    // Takes the current row back in two stages: first the open edit is dropped, then the posted
    // changes are overwritten with the loaded values. With a fare loaded as 10.00, posted as 12.00
    // and being retyped as 15.00, Cancel returns it to 12.00 and the copy to 10.00. Rows without
    // pending changes are not touched.
    const auto desfazer = [this] {
        const bool editando = cdsTarifa->IsEditing();
        if (editando)
            cdsTarifa->Cancel();
        if (!TarifaPendente(*cdsTarifa))
            return;
        cdsTarifa->Edit();
        // Current and loaded fields are paired by index, so CamposTarifa and CamposTarifaCarregada
        // must keep the same order and length.
        for (std::size_t i = 0; i < std::size(CamposTarifa); ++i)
            cdsTarifa->FieldByName(CamposTarifa[i]).setValue(cdsTarifa->FieldByName(CamposTarifaCarregada[i]).Value());
        cdsTarifa->Post();
    };
    if (dlg.ItemIndex() == 0) {
        desfazer();
        return;
    }
    // The walk over all rows moves the cursor; the guard keeps the controls from following it and
    // puts the user back on the row where they were.
    DisabledControls quieto(*cdsTarifa, DisabledControls::RestoreCursor);
    if (cdsTarifa->IsEditing())
        cdsTarifa->Cancel();
    for (cdsTarifa->First(); !cdsTarifa->Eof(); cdsTarifa->Next())
        desfazer();
}

void TFCadTarifaManual::navTarifaAtualizarClick()
{
    // Must come before the load, which replaces the rows. Cancel leaves by exception and the load
    // is not reached; No goes on and the unsaved changes are lost with the old rows.
    VerificarSalvarTarifas();
    CarregarTarifas();
}

void TFCadTarifaManual::navTarifaGerarClick()
{
    TKyRadioDlg dlg;
    dlg.setTitle(QStringLiteral("Filtrar tipo de tarifas"));
    dlg.setItems({QStringLiteral("Tarifa manual"), QStringLiteral("Tarifa calculada"), QStringLiteral("Ambas")});
    dlg.setItemIndex(2);
    if (!dlg.Execute() || dlg.ItemIndex() < 0)
        return;
    // The chosen index is cast straight to TFiltroTipoTarifa, so the order of the dialog's items
    // must match that enumeration: 0 manual, 1 calculated, 2 both.
    ExecutarGerarTarifaManualDlg(this, NomeFiltroTipoTarifa(TFiltroTipoTarifa(dlg.ItemIndex())));
}

// Exports the rows held in the grid, unsaved fares included, after settling the row being edited.
// The extension is only appended, not replaced: "tarifas" becomes "tarifas.xlsx" and "tarifas.xls"
// becomes "tarifas.xls.xlsx". The inner block ends the progress window before the final message
// appears.
void TFCadTarifaManual::navTarifaExportarClick()
{
    cdsTarifa->CheckBrowseMode();
    if (cdsTarifa->IsEmpty()) {
        WarningMsg(QStringLiteral("Não há tarifas para exportar."));
        return;
    }
    QString arquivo = escolherArquivo(this, QStringLiteral("Exportar"), true);
    if (arquivo.isEmpty())
        return;
    // The name as typed gets the extension when it has none.
    if (!arquivo.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".xlsx");
    {
        Progresso progresso(QStringLiteral("Exportando dados..."));
        ExportarTarifaManual(*cdsTarifa, arquivo, progresso.avisar());
    }
    InfoMsg(QStringLiteral("Exportação realizada com sucesso.\r\n") + arquivo);
}

// Brings spreadsheet fares into the rows already loaded. An empty grid gives a warning but does
// not stop the import. FCarregando is not set here, so inserting a row would be aborted by
// BeforeInsert. The returned count picks the final message: 0 means that nothing was changed.
void TFCadTarifaManual::navTarifaImportarClick()
{
    cdsTarifa->CheckBrowseMode();
    if (cdsTarifa->IsEmpty())
        WarningMsg(QStringLiteral("A Importação só será válida com as tarifas preenchidas ou dados manuais."));
    const QString arquivo = escolherArquivo(this, QStringLiteral("Importar"), false);
    if (arquivo.isEmpty())
        return;
    int alteradas = 0;
    {
        Progresso progresso(QStringLiteral("Importando dados..."));
        alteradas = ImportarTarifaManual(arquivo, *cdsTarifa, progresso.avisar());
    }
    grdTarifa->viewport()->update();
    if (alteradas == 0) {
        WarningMsg(QStringLiteral("Nenhuma linha da planilha corresponde às tarifas exibidas; nada foi importado."));
        return;
    }
    InfoMsg(QStringLiteral("Importação realizada com sucesso!"));
}

// Runs while the old page is still active, and setting ToPage to null keeps the wizard there. The
// base class decides first and may already have refused.
void TFCadTarifaManual::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFFiltroItinerarioDlg::AssistenteActivePageChanging(ToPage);
    if (!ToPage)
        return;
    WizardPage* atual = Assistente->activePage();
    if (atual == pagTarifa && ToPage != pagTarifa) {
        // SeguirSemCancelar turns the abort raised by Cancel into false, which becomes a refusal
        // to leave instead of an exception out of the page change.
        if (!SeguirSemCancelar([this] { VerificarSalvarTarifas(); })) {
            ToPage = nullptr;
            return;
        }
        // Reached after Yes or No; after No, this is where the unsaved changes are discarded.
        cdsTarifa->EmptyDataSet();
    }
    // Loads only when coming from another page. The filter is validated before the load, so an
    // exception from it leaves the fares unread.
    if (ToPage == pagTarifa && atual != pagTarifa) {
        ValidarFiltro();
        CarregarTarifas();
    }
}

// The question about unsaved fares is asked only if the base class allows closing, and Cancel
// keeps the form open.
void TFCadTarifaManual::FormCloseQuery(bool& CanClose)
{
    TFFiltroItinerarioDlg::FormCloseQuery(CanClose);
    if (CanClose)
        CanClose = SeguirSemCancelar([this] { VerificarSalvarTarifas(); });
}

TFCadTarifaManual* ExibirCadTarifaManual()
{
    return ShowForm<TFCadTarifaManual>(nullptr);
}
