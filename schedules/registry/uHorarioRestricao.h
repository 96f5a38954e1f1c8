#pragma once

// The restriction wizard of one schedule: the itineraries between two of its stops, each given a
// duration (the trips copy it as an end counted from their departure).

#include "uBaseHorarioRestricao.h"

class TFCadHorario;
class TKywwNavButton;

class TFHorarioRestricao : public TFBaseHorarioRestricao {
    Q_OBJECT
public:
    explicit TFHorarioRestricao(QWidget* AOwner = nullptr);

    void Preparar() override;

    TKywwNavButton* navItinerarioDuracao = nullptr;

    QString BuscarNomeSeccionamento(const QString& Codigo) override;
    bool LocalizarSeccionamento(TSeccionamento& Dados) override;
    void CarregarItinerarios() override;
    void CriarCamposItinerario(std::vector<TKyCampoMemoria>& Campos) override;

    void navItinerarioDuracaoClick();

protected:
    QStringList ColunasVariante() const override;
};

// Created for the owner, prepared, shown modally and freed.
void AbrirHorarioRestricao(const TDonoRestricao& Dono);
void AbrirHorarioRestricao(TFCadHorario* Cadastro);
