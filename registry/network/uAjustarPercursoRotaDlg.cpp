/*
 * Copies a route's stops into a list in memory, lets the user mark rows and shift their kilometres
 * or minutes, and writes the changed rows back when the dialog closes with OK. Each row carries
 * its original and its new value side by side; adjusting touches only the new one, and the
 * difference drives both the red text and the choice of rows to write. IdTemp ties a list row to
 * its stop in the route form. FormRota must be set before the dialog is shown, because loading
 * reads from it. FEmLote is raised while code loops over the list, so that the check box handler
 * stays out of the way.
 */
#include "uAjustarPercursoRotaDlg.h"

#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "RotaPercurso.h"
#include "uCadRota.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStyle>

#include <cmath>
#include <memory>

namespace {

const QColor CorAlterado(Qt::red);

} // namespace

TFAjustarPercursoRotaDlg::TFAjustarPercursoRotaDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FAjustarPercursoRotaDlg"));
    setWindowTitle(QStringLiteral("Ajustar km e tempo da rota"));
    resize(560, 460);
    cdsLista = new TKyClientDataSet(this);
    cdsLista->setObjectName(QStringLiteral("cdsLista"));
    dtsLista = new TKyDataSource(cdsLista, this);
    dtsLista->setObjectName(QStringLiteral("dtsLista"));
    // Fills navLista and grdLista through the Into pointers, so it has to run before the buttons
    // are added to the navigator and the grid's handlers are set.
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Ajustar km e tempo da rota",
                        .Subtitle = "Marque os seccionamentos para os quais deseja ajustar km ou tempo de percurso e "
                                    "clique no botão correspondente ao ajuste desejado.",
                        .Source = dtsLista,
                        .Rows = {{.Kind = ckNavigator, .Name = "navLista", .Buttons = {nbsCustom}, .Into = &navLista},
                                 {.Kind = ckGrid, .Name = "grdLista", .Into = &grdLista}}});
    Assistente->button(WizardButtonKind::Finish)->setText(QStringLiteral("&Salvar"));
    btnMarcarAbaixo =
        BotaoNavegador(navLista, {.Name = "btnMarcarAbaixo", .Caption = "Marcar abaixo", .Icon = QStyle::SP_ArrowDown});
    btnMarcarAcima =
        BotaoNavegador(navLista, {.Name = "btnMarcarAcima", .Caption = "Marcar acima", .Icon = QStyle::SP_ArrowUp});
    btnAumentarKm = BotaoNavegador(
        navLista, {.Name = "btnAumentarKm", .Caption = "Aumentar km", .Icon = QStyle::SP_MediaSeekForward});
    btnDiminuirKm = BotaoNavegador(
        navLista, {.Name = "btnDiminuirKm", .Caption = "Diminuir km", .Icon = QStyle::SP_MediaSeekBackward});
    btnAumentarTempo = BotaoNavegador(
        navLista, {.Name = "btnAumentarTempo", .Caption = "Aumentar tempo", .Icon = QStyle::SP_MediaSkipForward});
    btnDiminuirTempo = BotaoNavegador(
        navLista, {.Name = "btnDiminuirTempo", .Caption = "Diminuir tempo", .Icon = QStyle::SP_MediaSkipBackward});
    btnMarcarAbaixo->OnClick = [this](QObject*) { Marcar(true); };
    btnMarcarAcima->OnClick = [this](QObject*) { Marcar(false); };
    btnAumentarKm->OnClick = [this](QObject*) { perguntarKm(true); };
    btnDiminuirKm->OnClick = [this](QObject*) { perguntarKm(false); };
    btnAumentarTempo->OnClick = [this](QObject*) { perguntarTempo(true); };
    btnDiminuirTempo->OnClick = [this](QObject*) { perguntarTempo(false); };
    grdLista->setBooleanFields({QStringLiteral("Marcado=1,0")});
    // Only the new-value columns are coloured, by comparing the pair in the row: KmNovo 12.5
    // against KmAtual 12.0 turns red, and equal values keep the normal colour. Both start as
    // copies of the same value, so an untouched row compares equal exactly.
    grdLista->OnGetColor = [this](TKyDBGrid&, const Field& f, QColor&, QColor& fonte) {
        const bool km = f.FieldName() == QLatin1String("KmNovo");
        const bool tempo = f.FieldName() == QLatin1String("TempoNovo");
        if (km && cdsLista->FieldByName("KmNovo").AsFloat() != cdsLista->FieldByName("KmAtual").AsFloat())
            fonte = CorAlterado;
        if (tempo && cdsLista->FieldByName("TempoNovo").AsInteger() != cdsLista->FieldByName("TempoAtual").AsInteger())
            fonte = CorAlterado;
    };
    auto* legenda = new QLabel(QStringLiteral("<span style='color:red'>&#9632;</span> Alterado"), pagMestre);
    legenda->setObjectName(QStringLiteral("lblAlterado"));
    if (auto* box = qobject_cast<QBoxLayout*>(pagMestre->layout()))
        box->addWidget(legenda);

    // The hidden columns hold the link to the stop and the original values. Apart from Marcado and
    // IdTemp the fields are read-only to the user, which is why the code below writes them with
    // ForceValue.
    cdsLista->Criar({
        {"IdTemp", ftInteger, 0, nullptr, 0, coOculto},
        {"Marcado", ftInteger, 0, "Marcado?", 6},
        {"Codigo", ftString, 4, "Código", 6, coSomenteLeitura},
        {"Nome", ftString, 30, "Nome", 25, coSomenteLeitura},
        {"KmAtual", ftFloat, 0, nullptr, 0, coOculto | coSomenteLeitura},
        {"KmNovo", ftFloat, 0, "Km percurso", 8, coSomenteLeitura},
        {"TempoAtual", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
        {"TempoNovo", ftInteger, 0, "Tempo percurso", 6, coSomenteLeitura},
    });
    cdsLista->FieldByName("KmNovo").setDisplayFormat(QStringLiteral("#,##0.0"));
    cdsLista->FieldByName("TempoNovo").OnGetText = std::bind_front(&TEvento::MinutoGetText, &GetEvento());
    cdsLista->FieldByName("Marcado").OnGetText = std::bind_front(&TEvento::BooleanFieldsGetText, &GetEvento());
    // Keeps the list in order of distance, which is what gives "above" and "below" their meaning
    // when marking.
    cdsLista->setIndexFieldNames(QStringLiteral("KmNovo"));
    // A click on the check box toggles the row at once.
    cdsLista->AfterEdit = [this](DataSet&) {
        if (FEmLote)
            return;
        Field& m = cdsLista->FieldByName("Marcado");
        m.setAsInteger(m.AsInteger() == 1 ? 0 : 1);
        cdsLista->Post();
    };
}

void TFAjustarPercursoRotaDlg::FormShow()
{
    TFBaseDlg::FormShow();
    // Loading waits until the dialog is shown because FormRota is still null while the constructor
    // runs.
    Carregar();
}

void TFAjustarPercursoRotaDlg::Carregar()
{
    TKyClientDataSet& origem = *FormRota->cdsComplemento;
    // Settles an edit still open on the route's stops, so the scan below starts from a dataset
    // that is only browsing.
    origem.CheckBrowseMode();
    // Remembers the stop the user was on, to select the same one in the list; 0 stands for an
    // empty route.
    const int atual = origem.IsEmpty() ? 0 : origem.FieldByName("IdTemp").AsInteger();
    FEmLote = true;
    DisabledControls quieto(*cdsLista);
    cdsLista->EmptyDataSet();
    {
        // The inner block limits how long the route's controls are held, and its cursor goes back
        // to where it was when the block ends.
        DisabledControls quietoOrigem(origem, DisabledControls::RestoreCursor);
        for (origem.First(); !origem.Eof(); origem.Next()) {
            cdsLista->Append();
            cdsLista->FieldByName("IdTemp").setValue(origem.FieldByName("IdTemp").Value());
            cdsLista->FieldByName("Marcado").setAsInteger(0);
            cdsLista->ForceValue(QStringLiteral("Codigo"), origem.FieldByName("Seccionamento_Codigo").Value());
            cdsLista->ForceValue(QStringLiteral("Nome"), origem.FieldByName("Seccionamento_Nome").Value());
            cdsLista->ForceValue(QStringLiteral("KmAtual"), origem.FieldByName("KmPercurso").Value());
            cdsLista->ForceValue(QStringLiteral("KmNovo"), origem.FieldByName("KmPercurso").Value());
            cdsLista->ForceValue(QStringLiteral("TempoAtual"), origem.FieldByName("TempoPercurso").Value());
            cdsLista->ForceValue(QStringLiteral("TempoNovo"), origem.FieldByName("TempoPercurso").Value());
            cdsLista->Post();
        }
    }
    // Falls back to the first row when the stop is not found, as with an empty route.
    if (!cdsLista->Locate(QStringLiteral("IdTemp"), Variant(atual)))
        cdsLista->First();
    FEmLote = false;
}

void TFAjustarPercursoRotaDlg::Marcar(bool Abaixo)
{
    if (cdsLista->IsEmpty())
        return;
    // The current row is the border and must be read before First moves the cursor. On row 3 of 5,
    // marking below sets rows 3 to 5 and marking above sets rows 1 to 3, so the current row is
    // included both ways.
    const int n = cdsLista->RecNo();
    FEmLote = true;
    // Lowers the flag on any way out, an exception included; left raised, it would stop the check
    // boxes from reacting.
    auto fim = qScopeGuard([this] { FEmLote = false; });
    DisabledControls quieto(*cdsLista, DisabledControls::RestoreCursor);
    for (cdsLista->First(); !cdsLista->Eof(); cdsLista->Next()) {
        const bool marcar = Abaixo ? cdsLista->RecNo() >= n : cdsLista->RecNo() <= n;
        cdsLista->Edit();
        cdsLista->FieldByName("Marcado").setAsInteger(marcar ? 1 : 0);
        cdsLista->Post();
    }
}

void TFAjustarPercursoRotaDlg::Ajustar(const QString& Campo, double Valor)
{
    // Kept as a position and not as a stop: after the rows are sorted again, the cursor returns to
    // the same place in the list, which may then hold another stop.
    const int n = cdsLista->RecNo();
    FEmLote = true;
    // Puts the order by distance back even if a row fails. The test on n covers an empty list,
    // where there is no position to return to.
    auto fim = qScopeGuard([this, n] {
        cdsLista->setIndexFieldNames(QStringLiteral("KmNovo"));
        if (n > 0 && n <= cdsLista->RecordCount())
            cdsLista->setRecNo(n);
        FEmLote = false;
    });
    DisabledControls quieto(*cdsLista);
    // Without the index the rows keep their places while their kilometres change.
    cdsLista->setIndexFieldNames(QString());
    // With the index on, a row going from km 10 to 30 would jump past one at 20 when posted, and
    // Next could then skip rows or meet one twice.
    for (cdsLista->First(); !cdsLista->Eof(); cdsLista->Next()) {
        if (cdsLista->FieldByName("Marcado").AsInteger() != 1)
            continue;
        Field& f = cdsLista->FieldByName(Campo);
        cdsLista->Edit();
        // Minutes are whole numbers, so the shift is rounded to the nearest one; kilometres are
        // rounded after the sum. A result below zero is let through here and refused in Gravar.
        if (f.DataType() == ftInteger)
            cdsLista->ForceValue(Campo, Variant(f.AsInteger() + int(std::lround(Valor))));
        else
            cdsLista->ForceValue(Campo, Variant(ArredondarKm(f.AsFloat() + Valor)));
        cdsLista->Post();
    }
}

void TFAjustarPercursoRotaDlg::perguntarKm(bool Aumentar)
{
    double valor = 0;
    // A false return means the user gave up, and the list stays as it is.
    if (!TKyFloatDlg::ClassExecute(Aumentar ? QStringLiteral("Aumentar km") : QStringLiteral("Diminuir km"),
                                   QStringLiteral("Km"), valor))
        return;
    // Rounded before the sign is applied, so increasing and then decreasing by the same entry uses
    // the same amount.
    valor = ArredondarKm(valor);
    Ajustar(QStringLiteral("KmNovo"), Aumentar ? valor : -valor);
}

void TFAjustarPercursoRotaDlg::perguntarTempo(bool Aumentar)
{
    int minutos = 0;
    if (!TKyMinuteDlg::ClassExecute(Aumentar ? QStringLiteral("Aumentar tempo") : QStringLiteral("Diminuir tempo"),
                                    QStringLiteral("Tempo"), minutos))
        return;
    Ajustar(QStringLiteral("TempoNovo"), Aumentar ? minutos : -minutos);
}

void TFAjustarPercursoRotaDlg::Gravar()
{
    {
        // All rows are checked before the first one is written, so a negative value in the last
        // row leaves the route's stops untouched. Zero is accepted.
        DisabledControls quieto(*cdsLista, DisabledControls::RestoreCursor);
        for (cdsLista->First(); !cdsLista->Eof(); cdsLista->Next()) {
            if (cdsLista->FieldByName("KmNovo").AsFloat() < 0)
                RaiseError(QStringLiteral("Valor inválido no campo 'Km percurso'"));
            if (cdsLista->FieldByName("TempoNovo").AsInteger() < 0)
                RaiseError(QStringLiteral("Valor inválido no campo 'Tempo percurso'"));
        }
    }
    TKyClientDataSet& destino = *FormRota->cdsComplemento;
    const int atual = destino.IsEmpty() ? 0 : destino.FieldByName("IdTemp").AsInteger();
    // Runs on every exit. If posting a stop fails, its half-done edit is cancelled first, and then
    // the route form goes back to the stop it was on.
    auto voltar = qScopeGuard([&destino, atual] {
        if (destino.IsEditing())
            destino.Cancel();
        destino.Locate(QStringLiteral("IdTemp"), Variant(atual));
    });
    DisabledControls quieto(*cdsLista, DisabledControls::RestoreCursor);
    for (cdsLista->First(); !cdsLista->Eof(); cdsLista->Next()) {
        const double km = cdsLista->FieldByName("KmNovo").AsFloat();
        const int tempo = cdsLista->FieldByName("TempoNovo").AsInteger();
        // Rows with both values unchanged are passed over, so their stops are not edited or posted
        // at all.
        if (km == cdsLista->FieldByName("KmAtual").AsFloat()
            && tempo == cdsLista->FieldByName("TempoAtual").AsInteger())
            continue;
        // The stop is found by IdTemp and not by position, because the list has its own order. One
        // that can no longer be found is skipped.
        if (!destino.Locate(QStringLiteral("IdTemp"), cdsLista->FieldByName("IdTemp").Value()))
            continue;
        destino.Edit();
        destino.FieldByName("KmPercurso").setAsFloat(km);
        destino.FieldByName("TempoPercurso").setAsInteger(tempo);
        destino.Post();
    }
}

void TFAjustarPercursoRotaDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    // Writes only when the base class agreed to close and the user confirmed; any other result
    // drops the list with its changes.
    if (CanClose && ModalResult() == mrOk)
        Gravar();
}

void ExecutarAjustarPercursoRotaDlg(TFCadRota* FormRota)
{
    std::unique_ptr<TFAjustarPercursoRotaDlg> dlg(CreateForm<TFAjustarPercursoRotaDlg>());
    // Has to come before ShowModal, since showing the form loads the list through this pointer.
    dlg->FormRota = FormRota;
    dlg->ShowModal();
}
