#pragma once

// "Remessas de malote": a numbered pouch sent from a stock point to another by bus on a trip or
// by post, with what travels inside. While pending, the header and its contents are edited
// (every change, an added item too, reads the header again); "Confirmar" (F9) puts the pouch in
// transit when it is free at the origin and offers the guide, report 125; "Estornar" brings it
// back before its receipt.

#include "uBaseRemessa.h"

class TKyDBComboBox;
class TKyDBComboEdit;
class TKyDBEdit;

class TFRemessaMalote : public TFBaseRemessa {
    Q_OBJECT
public:
    explicit TFRemessaMalote(QWidget* AOwner = nullptr);

    TKyDBComboEdit* edtLinha_Codigo = nullptr;
    TKyDBEdit* edtDataSaida = nullptr;
    TKyDBComboBox* cbxHorario_Sentido = nullptr;
    TKyDBComboEdit* edtHoraSaida = nullptr;
    TKyEdit* edtQtdTotal = nullptr;

    void Preparar() override;

    // By bus the trip is required and typed; by post its controls are locked.
    void AplicarTipoEnvio();
    // The trip of the line, direction, date and time typed; none found is told.
    void ResolverViagem();
    void BuscarViagem();
    // The pieces the pouch carries.
    void AtualizarQtdTotal() override;

    static void ClassDetalhesRemessaMalote(int RemessaMalote_Id, const QString& Titulo, const QString& SubTitulo);

protected:
    void FormCreate() override;
    std::unique_ptr<TBaseOperacoesRemessa> Operacoes() override;
    // A pouch has no ranges to list: it is taken only while still free, under the header's lock.
    bool ListarRecusas(TBaseOperacoesRemessa&, int, const std::function<void()>&) override { return false; }
    void NovaRemessa() override { AplicarTipoEnvio(); }
};

TFRemessaMalote* ExibirRemessaMalote();
