#pragma once

// The restriction wizard of one trip: the itineraries between two of its stops, each given an end
// (date and time) after which it may be sold again.

#include "uBaseHorarioRestricao.h"

class TFCadViagem;
class TKywwNavButton;

class TFViagemRestricao : public TFBaseHorarioRestricao {
    Q_OBJECT
public:
    explicit TFViagemRestricao(QWidget* AOwner = nullptr);

    void Preparar() override;

    TKywwNavButton* navItinerarioVencimento = nullptr;

    QString BuscarNomeSeccionamento(const QString& Codigo) override;
    bool LocalizarSeccionamento(TSeccionamento& Dados) override;
    void CarregarItinerarios() override;
    void CriarCamposItinerario(std::vector<TKyCampoMemoria>& Campos) override;

    void navItinerarioVencimentoClick();

protected:
    // The registry's per-row hook stays quiet while the rows go in; the schedule cache is told once.
    void Gravar() override;
    QStringList ColunasVariante() const override;
};

// Created for the owner, prepared, shown modally and freed.
void AbrirViagemRestricao(const TDonoRestricao& Dono);
void AbrirViagemRestricao(TFCadViagem* Cadastro);
