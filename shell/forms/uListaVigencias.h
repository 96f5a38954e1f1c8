#pragma once

// The period list of a registry's row, one engine for every registry that keeps periods on a link
// table (a schedule's stops, km/time sets, frequencies, restrictions and quotas; a rule's sale-date
// and trip-date frequencies): each only names its link table and the owner of its overlap test
// (TMembroVigencia of Vigencias.h), its grid and navigator, and fills the hooks it needs. A period
// is a row of the shared Vigencia table, written in the link row's own transaction; the periods of
// one owner never share a day unless one of them is cancelled.
//
//   FVigencias = new TListaVigencias(Membro, dsFrequenciaVigencia, [this] { return RegraAtual(); },
//                                    [this] { return Confirmado(); }, this);
//   FVigencias->VerificarAlterar = [this] { VerificarAlterar(); };
//   FVigencias->Descrever();
//   FVigencias->Ligar(grdFrequenciaVigencia, navFrequenciaVigencia);

#include "KyMetadata.h"
#include "Variant.h"
#include "Vigencias.h"

#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>

class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZDataSet;

// A member dataset with its rules. The dataset's bulk mark (Tag = 1) opens no editor on insert and
// calls no cache hook.
class TListaVigencias : public QObject {
    Q_OBJECT
public:
    // DonoSobreposicao gives the current owner of the overlap test (the stop, the schedule, the
    // rule ...); Confirmado whether the registry's row is confirmed.
    TListaVigencias(const TMembroVigencia& Membro, TKyZDataSet* DS, std::function<int()> DonoSobreposicao,
                    std::function<bool()> Confirmado, QObject* Parent);

    const TMembroVigencia& Membro() const { return FMembro; }
    TKyZDataSet* DS() const { return FDS; }

    // The member's columns in their order, with Detalhes (the stop's boarding details) between the
    // end's reason and the cancellation, and its events.
    void Descrever(std::initializer_list<TKyMetaFieldDef> Detalhes = {});
    // The grid (cancelled rows grey, double click edits or shows), and the navigator's "Nova" and
    // "Cancelar" buttons.
    void Ligar(TKyDBGrid* Grade, TKywwDBNavigator* Navegador);

    // The editor of the current row; VigenciaDataDlg unless another one is given (the stop's).
    std::function<void()> Editor;
    // A member's own checks of a row, after the common ones and before it is written (the quota's).
    std::function<void()> VerificarMembro;
    // The owner's freeze: before a period is inserted, edited or deleted, and again inside each
    // write's transaction, before the overlap test.
    std::function<void()> VerificarAlterar;
    // The owner's cache hook, run as the member's flags say while the owner is confirmed.
    std::function<void()> Invalidar;
    // The texts of a row upper-cased before it is posted (and typed so in the grid).
    bool Maiusculas = false;
    // Whether "Cancelar" cancels the current period (a registry may keep the button inert).
    bool CancelarAtivo = true;

    // "Cancelar": the current period cancelled through the data module, the row re-read.
    void Cancelar();
    bool PodeCancelar() const;
    void AtualizarBotoes();

    TKywwNavButton* navCancelar = nullptr;

protected:
    // The owner's cache hook after a write, as the member's flags say.
    void Cache();
    // Reads the periods of the owner's row now current again (the owner's grid frozen, the detail
    // link does not follow it).
    void Seguir();

private:
    void VerificarSalvar();
    void Gravar(int Kind);
    void DepoisGravar(int Kind);
    void Guardar();

    const TMembroVigencia& FMembro;
    TKyZDataSet* FDS;
    std::function<int()> FDono;
    std::function<bool()> FConfirmado;
    bool FPrimeira = false;
};
