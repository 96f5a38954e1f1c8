/*
 * Lets the user edit a trip's stop times in an in-memory grid and writes them back only on OK.
 * Carregar copies the registry's stops into cdsTempo, keeping each time a second time as loaded,
 * and reads the reference section and the route positions. After that, typing sets the total and
 * the leg from each other, BeforePost checks the row through VerificarLinha, and AfterPost moves
 * other rows through Propagar. FormCloseQuery checks the whole sequence and saves the changed
 * stops in one transaction. FCarregando switches the row check and the propagation off while
 * Carregar or Propagar posts rows.
 */
#include "uTempoViagemDlg.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDateTime.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "uCadViagem.h"

#include <QBoxLayout>

#include <memory>

namespace {

// Filled with the code of the first stop whose time is not later than the departure from the stop
// before it.
const QString STemposViagemIncorretos = QStringLiteral("Os tempos da viagem estão incorretos para o seccionamento %s.");

// A duration typed as "[-]h:mm" or digits; empty clears.
bool Minutos(const QString& Texto, Variant& Valor)
{
    const QString t = Texto.trimmed();
    if (t.isEmpty()) {
        // False tells the caller that nothing was typed, so the total and leg handlers clear the
        // other field too instead of computing from a null.
        Valor = Variant::null();
        return false;
    }
    Valor = Variant(TextToMinutes(t));
    return true;
}

} // namespace

TFTempoViagemDlg::TFTempoViagemDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FTempoViagemDlg"));
    setWindowTitle(QStringLiteral("Tempos da viagem"));
    resize(560, 460);
    pagMestre->setTitle(QStringLiteral("Tempos da viagem"));
    pagMestre->setSubtitle(QStringLiteral("Ajuste os tempos da viagem e clique em Ok para confirmar."));
    cdsTempo = new TKyClientDataSet(this);
    cdsTempo->setObjectName(QStringLiteral("cdsTempo"));
    // Each time has a hidden twin ending in Atual that keeps the loaded value. The grid compares
    // every pair for its red mark, and OK compares the total and dwell pairs to find the stops to
    // write. The suffix is added in code, so a renamed time needs its twin renamed as well.
    cdsTempo->Criar({{"Ordem", ftInteger, 0, nullptr, 0, coOculto},
                     {"ComplementoRota_Id", ftInteger, 0, nullptr, 0, coOculto},
                     {"Seccionamento_Id", ftInteger, 0, nullptr, 0, coOculto},
                     {"Seccionamento_Codigo", ftString, 4, "Código", 7},
                     {"Seccionamento_Nome", ftString, 30, "Nome", 30},
                     {"TempoTotalAtual", ftInteger, 0, nullptr, 0, coOculto},
                     {"TempoTrechoAtual", ftInteger, 0, nullptr, 0, coOculto},
                     {"TempoParadaAtual", ftInteger, 0, nullptr, 0, coOculto},
                     {"TempoTotal", ftInteger, 0, "Tempo total", 8},
                     {"TempoTrecho", ftInteger, 0, "Tempo trecho", 8},
                     {"TempoParada", ftInteger, 0, "Tempo parada", 8}});
    for (const char* c : {"TempoTotal", "TempoTrecho", "TempoParada"}) {
        cdsTempo->FieldByName(c).setRequired(true);
        // A null time shows as blank, so it cannot be mistaken for a real zero.
        cdsTempo->FieldByName(c).OnGetText = [](Field& f, QString& Text, bool) {
            Text = f.IsNull() ? QString() : MinutesToText(f.AsInteger());
        };
    }
    // The check on OK compares each row with the one before it, so the rows must stay in trip
    // order.
    cdsTempo->setIndexFieldNames(QStringLiteral("Ordem"));
    // The total and the leg go together: each typed one sets the other from the previous stop.
    const auto anterior = [this] {
        const int ordem = cdsTempo->FieldByName("Ordem").AsInteger();
        int total = cdsTempo->FieldByName("TempoTotal").AsInteger();
        // Looks rows up by index, which leaves the row being typed in as the current one. If no
        // row has the previous order number, the row's own total is returned.
        for (int r = 0; r < cdsTempo->RecordCount(); ++r)
            if (cdsTempo->ViewValue(r, cdsTempo->FieldByName("Ordem")).toInt() == ordem - 1)
                total = cdsTempo->ViewValue(r, cdsTempo->FieldByName("TempoTotal")).toInt();
        return total;
    };
    // With the previous stop at 20 minutes, a typed total of 0:35 gives a leg of 35 - 20 = 15. The
    // first stop has nothing before it, so its leg is 0.
    cdsTempo->FieldByName("TempoTotal").OnSetText = [this, anterior](Field& f, const QString& t) {
        Variant v;
        if (!Minutos(t, v)) {
            f.Clear();
            cdsTempo->FieldByName("TempoTrecho").Clear();
            return;
        }
        const bool primeiro = cdsTempo->FieldByName("Ordem").AsInteger() == 1;
        f.setValue(v);
        cdsTempo->FieldByName("TempoTrecho").setAsInteger(primeiro ? 0 : v.toInt() - anterior());
    };
    // The other way round: with the previous stop at 20, a typed leg of 0:10 gives a total of 30.
    // Legs run from total to total, as in Carregar, so the previous stop's dwell time is part of
    // the leg.
    cdsTempo->FieldByName("TempoTrecho").OnSetText = [this, anterior](Field& f, const QString& t) {
        Variant v;
        if (!Minutos(t, v)) {
            f.Clear();
            cdsTempo->FieldByName("TempoTotal").Clear();
            return;
        }
        const bool primeiro = cdsTempo->FieldByName("Ordem").AsInteger() == 1;
        f.setValue(v);
        cdsTempo->FieldByName("TempoTotal").setAsInteger(v.toInt() + (primeiro ? 0 : anterior()));
    };
    // The dwell time changes no other field while typing; its effect on other stops comes when the
    // row is posted, through Propagar.
    cdsTempo->FieldByName("TempoParada").OnSetText = [](Field& f, const QString& t) {
        Variant v;
        if (Minutos(t, v))
            f.setValue(v);
        else
            f.Clear();
    };
    // The values before the edit, from which Propagar works out how far the departure moved.
    cdsTempo->AfterEdit = [this](DataSet&) {
        FTotalAntes = cdsTempo->FieldByName("TempoTotal").AsInteger();
        FParadaAntes = cdsTempo->FieldByName("TempoParada").AsInteger();
    };
    cdsTempo->BeforePost = [this](DataSet&) {
        if (!FCarregando)
            VerificarLinha();
    };
    // Propagar posts rows from inside this handler, so without the flag each of those posts would
    // start another propagation.
    cdsTempo->AfterPost = [this](DataSet&) {
        if (!FCarregando)
            Propagar();
    };
    dtsTempo = new TKyDataSource(this);
    dtsTempo->setDataSet(cdsTempo);
    grdTempo = new TKyDBGrid(pagMestre);
    grdTempo->setObjectName(QStringLiteral("grdTempo"));
    grdTempo->setDataSource(dtsTempo);
    auto* lay = new QVBoxLayout(pagMestre);
    lay->addWidget(grdTempo);
    // Red marks a time that differs from its loaded value and wins over the blue of the reference
    // section, because the handler returns first.
    grdTempo->OnGetColor = [this](TKyDBGrid& g, const Field& f, QColor&, QColor& fonte) {
        if (g.DrawnRow() < 0)
            return;
        const auto valor = [this, &g](const char* c) {
            return cdsTempo->ViewValue(g.DrawnRow(), cdsTempo->FieldByName(c));
        };
        const QString nome = f.FieldName();
        if (nome == QLatin1String("TempoTotal") || nome == QLatin1String("TempoTrecho")
            || nome == QLatin1String("TempoParada")) {
            const QByteArray atual = (nome + QStringLiteral("Atual")).toLatin1();
            if (valor(nome.toLatin1().constData()).toInt() != valor(atual.constData()).toInt()) {
                fonte = QColor(Qt::red);
                return;
            }
        }
        if (valor("Seccionamento_Id").toInt() == FSeccRef_Id)
            fonte = QColor(Qt::blue);
    };
}

TFTempoViagemDlg::~TFTempoViagemDlg() = default;

// A section without a known position counts as 0, the start of the route. The lookup adds no entry
// to the map.
double TFTempoViagemDlg::Posicao(int Seccionamento_Id) const
{
    const auto i = FPosicoes.find(Seccionamento_Id);
    return i == FPosicoes.end() ? 0 : i->second;
}

double TFTempoViagemDlg::PosicaoReferencia() const
{
    return Posicao(FSeccRef_Id);
}

// Must run once, before the dialog is shown: it sets the form that FormCloseQuery writes to, and
// it appends rows without emptying the dataset.
void TFTempoViagemDlg::Carregar(TFCadViagem* Form)
{
    FFormViagem = Form;
    TKyZDataSet& itens = *Form->dsItem;
    if (!itens.Active())
        itens.Open();
    // The reference section and the positions are read only after the rows are in, so the row
    // check could not work during this loop.
    FCarregando = true;
    const auto fim = qScopeGuard([this] { FCarregando = false; });
    const DisabledControls quieto(itens, DisabledControls::RestoreCursor);
    int ordem = 0;
    int anterior = 0;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        const int total = itens.FieldByName(QStringLiteral("TempoTotal")).AsInteger();
        const int parada = itens.FieldByName(QStringLiteral("TempoParada")).AsInteger();
        // Totals of -30, -10 and 0 give legs of 0, 20 and 10.
        const int trecho = ordem == 0 ? 0 : total - anterior;
        cdsTempo->Append();
        cdsTempo->FieldByName("Ordem").setAsInteger(++ordem);
        cdsTempo->FieldByName("ComplementoRota_Id")
            .setValue(itens.FieldByName(QStringLiteral("ComplementoRota_Id")).Value());
        cdsTempo->FieldByName("Seccionamento_Id")
            .setValue(itens.FieldByName(QStringLiteral("Seccionamento_Id")).Value());
        cdsTempo->FieldByName("Seccionamento_Codigo")
            .setValue(itens.FieldByName(QStringLiteral("Seccionamento_Codigo")).Value());
        cdsTempo->FieldByName("Seccionamento_Nome")
            .setValue(itens.FieldByName(QStringLiteral("Seccionamento_Nome")).Value());
        for (const auto& [campo, valor] :
             {std::pair{"TempoTotal", total}, std::pair{"TempoTrecho", trecho}, std::pair{"TempoParada", parada}}) {
            cdsTempo->FieldByName(campo).setAsInteger(valor);
            cdsTempo->FieldByName(QString::fromLatin1(campo) + QStringLiteral("Atual")).setAsInteger(valor);
        }
        cdsTempo->Post();
        anterior = total;
    }
    cdsTempo->First();
    // Locked only now, because the loop above had to write these two columns.
    for (const char* c : {"Seccionamento_Codigo", "Seccionamento_Nome"})
        cdsTempo->FieldByName(c).setReadOnly(true);
    FSeccRef_Id = Form->dsMestre->FieldByName(QStringLiteral("SeccRef_Id")).AsInteger();
    // The distance along the route of the schedule's stops, for its line and direction. Only the
    // comparison with the reference section's distance matters: it decides which stops count as
    // before the reference.
    auto q = KyOpenQuery(*Form->dsMestre->Connection(), QStringLiteral(R"(
        SELECT ComplementoRota.Seccionamento_Id, LinhaKmTempo.KmPercurso
          FROM Horario
          JOIN HorarioItem ON HorarioItem.Horario_Id = Horario.Id
          JOIN ComplementoRota ON ComplementoRota.Id = HorarioItem.ComplementoRota_Id
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Horario.Linha_Id
           AND ItinerarioLinhaRota.Rota_Id = ComplementoRota.Rota_Id
          JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
           AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id AND LinhaKmTempo.Sentido = Horario.Sentido
         WHERE Horario.Id = :Horario_Id)"),
                         {{"Horario_Id", Form->dsMestre->FieldByName(QStringLiteral("Horario_Id")).AsInteger()}});
    for (; !q->Eof(); q->Next())
        FPosicoes[q->FieldAt(0).AsInteger()] = q->FieldAt(1).AsFloat();
}

// Compares the side of the reference the stop lies on, by distance, with the sign of its total.
// Zero counts as not negative, so a stop before the reference is refused with 0. The error stops
// the post, and with it the propagation.
void TFTempoViagemDlg::VerificarLinha()
{
    Field& total = cdsTempo->FieldByName("TempoTotal");
    const int secc = cdsTempo->FieldByName("Seccionamento_Id").AsInteger();
    const bool antes = Posicao(secc) < PosicaoReferencia();
    const bool ok = secc == FSeccRef_Id ? total.AsInteger() == 0 : (total.AsInteger() < 0) == antes;
    if (!ok)
        RaiseFieldError(&total, QStringLiteral("O tempo total deve ser ZERO no seccionamento de referência,\r"
                                               "negativo nos anteriores e positivo nos demais."));
}

// The change of the stop's departure moves the stops beyond it, or, before the reference, the
// stop itself and the ones before it, so the reference stays at 0.
void TFTempoViagemDlg::Propagar()
{
    // Taken before the loop, since Edit inside it fires AfterEdit and overwrites both saved
    // values. Departure is total plus dwell: a total going from 20 to 25 with the same dwell gives
    // 5, and a total 5 later with a dwell 5 shorter gives 0 and moves nothing.
    const int delta = cdsTempo->FieldByName("TempoTotal").AsInteger() + cdsTempo->FieldByName("TempoParada").AsInteger()
                      - FTotalAntes - FParadaAntes;
    if (delta == 0)
        return;
    const int ordem = cdsTempo->FieldByName("Ordem").AsInteger();
    const bool antes = Posicao(cdsTempo->FieldByName("Seccionamento_Id").AsInteger()) < PosicaoReferencia();
    FCarregando = true;
    // Runs on failure too, and puts the cursor back on the edited row, which the loop leaves.
    const auto fim = qScopeGuard([this, ordem] {
        cdsTempo->Locate(QStringLiteral("Ordem"), Variant(ordem));
        FCarregando = false;
    });
    const DisabledControls quieto(*cdsTempo);
    for (cdsTempo->First(); !cdsTempo->Eof(); cdsTempo->Next()) {
        const int o = cdsTempo->FieldByName("Ordem").AsInteger();
        if (antes ? o > ordem : o <= ordem)
            continue;
        cdsTempo->Edit();
        Field& total = cdsTempo->FieldByName("TempoTotal");
        // After the reference, a delta of 5 adds 5 to every later stop. Before it, a dwell raised
        // from 0 to 5 on a stop at -30 moves that stop to -35 and the earlier ones by -5, so its
        // departure stays at -30.
        total.setAsInteger(total.AsInteger() + (antes ? -delta : delta));
        cdsTempo->Post();
    }
}

void TFTempoViagemDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    // Posting the open row runs its check and propagation, so the sequence below is checked with
    // the final values.
    if (cdsTempo->IsEditing())
        cdsTempo->Post();
    int saida = 0;
    for (cdsTempo->First(); !cdsTempo->Eof(); cdsTempo->Next()) {
        const int total = cdsTempo->FieldByName("TempoTotal").AsInteger();
        // Arrival must be strictly later than the previous departure: after a total of 20 with a
        // dwell of 5, a total of 25 is refused and 26 passes. The first row has nothing to compare
        // with.
        if (cdsTempo->RecNo() > 1 && total <= saida)
            RaiseErrorFmt(STemposViagemIncorretos, {cdsTempo->FieldByName("Seccionamento_Codigo").AsString()});
        saida = total + cdsTempo->FieldByName("TempoParada").AsInteger();
    }
    TKyZDataSet& itens = *FFormViagem->dsItem;
    itens.Tag = 1;
    itens.DisableControls();
    // Runs on success and on failure, so the registry's dataset never stays with its controls
    // disabled or its Tag raised.
    const auto fim = qScopeGuard([&itens] {
        itens.Tag = 0;
        if (itens.IsEditing())
            itens.Cancel();
        itens.First();
        itens.EnableControls();
    });
    try {
        SqlTransaction tx(*itens.Connection());
        for (cdsTempo->First(); !cdsTempo->Eof(); cdsTempo->Next()) {
            const int total = cdsTempo->FieldByName("TempoTotal").AsInteger();
            const int parada = cdsTempo->FieldByName("TempoParada").AsInteger();
            // The leg is not compared because it is not stored; only the total and the dwell are
            // written.
            if (total == cdsTempo->FieldByName("TempoTotalAtual").AsInteger()
                && parada == cdsTempo->FieldByName("TempoParadaAtual").AsInteger())
                continue;
            if (!itens.Locate(QStringLiteral("ComplementoRota_Id"),
                              cdsTempo->FieldByName("ComplementoRota_Id").Value()))
                continue;
            itens.Edit();
            itens.FieldByName(QStringLiteral("TempoTotal")).setAsInteger(total);
            itens.FieldByName(QStringLiteral("TempoParada")).setAsInteger(parada);
            itens.Post();
        }
        tx.commit();
    } catch (...) {
        if (itens.IsEditing())
            itens.Cancel();
        // The transaction object belongs to the try block and is already gone here, so the stops
        // are read again after it has ended. The error then goes on to the caller.
        itens.RefreshAll();
        throw;
    }
    // Reached only after the commit, so a failed write leaves the cache alone.
    if (FFormViagem->Confirmado())
        DM->InvalidarHorarioCache();
}

void ExecutarTempoViagemDlg(TFCadViagem* Form)
{
    std::unique_ptr<TFTempoViagemDlg> dlg(CreateForm<TFTempoViagemDlg>());
    dlg->Carregar(Form);
    dlg->ShowModal();
}
