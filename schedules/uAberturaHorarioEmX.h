#pragma once

// "Abertura de horário em X": the links between a principal trip and a linked one, their
// confirmation, the release of both trips' seats and the merge of the linked trip into the
// principal one (AberturaHorarioEmX.h holds the rules). Each opening is a new window.

#include "uBaseAssDBMap.h"

class QAction;
class TKyDBComboEdit;
class TKyDBGrid;

class TFAberturaHorarioEmX : public TFBaseAssDBMap {
    Q_OBJECT
public:
    explicit TFAberturaHorarioEmX(QWidget* AOwner = nullptr);

    void Preparar() override;

    void navMestreLocalizarClick();
    void mniConfirmarClick();
    void mniMesclarHorariosClick();
    void mniLiberarPoltronasClick();
    // The find-trip dialog for the group's trip ("ViagemPrincipal" or "ViagemVinculada").
    void LocalizarViagemGrupo(const QString& Grupo);

    void AssistenteActivePageChanged() override;
    void FormShow() override;

    QAction* mniConfirmar = nullptr;
    QAction* mniMesclarHorarios = nullptr;
    QAction* mniLiberarPoltronas = nullptr;
    TKyDBComboEdit* edtViagemPrincipal_HoraSaida = nullptr;
    TKyDBComboEdit* edtViagemVinculada_HoraSaida = nullptr;

    WizardPage* pagSituacao = nullptr;
    TKyZDataSet* dsSituacao = nullptr;
    TKyDataSource* dtsSituacao = nullptr;
    TKyDBGrid* grdSituacao = nullptr;

protected:
    void FormCreate() override;

private:
    // The current link's id, after its pending change was settled ("Nenhum registro encontrado.").
    int VinculoSalvo();
    void ViagemSetText(const QString& Grupo, const QString& Texto);
    void PreencherViagem(const QString& Grupo, const Variant& Id, const Variant& Linha, const Variant& DataSaida,
                         const Variant& HoraSaida, const Variant& Sentido);
    void Recarregar();

    bool FConfirmando = false;
};

// A new window each time, brought to the front.
TFAberturaHorarioEmX* ExibirAberturaHorarioEmX();
