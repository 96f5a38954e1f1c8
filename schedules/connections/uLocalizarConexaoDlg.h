#pragma once

// "Localizar conexão": a connection by its first stretch's line, schedule hour, trip hour and a
// period of departure dates of at most 30 days. F5 on a row opens the connection registry on it.

#include "uLocalizarDlg.h"
#include "uRegistros.h"

class TFLocalizarConexaoDlg : public TFLocalizarDlg {
    Q_OBJECT
public:
    explicit TFLocalizarConexaoDlg(QWidget* AOwner = nullptr);

    TKyEdit* edtViagem_HoraSaida = nullptr;
    TKyEdit* edtViagem_DataInicial = nullptr;
    TKyEdit* edtViagem_DataFinal = nullptr;

    // Leaving the initial date pulls the final one up to it.
    void edtViagem_DataInicialExit();
    // The registry on the current row, while the main menu's "Conexões" is visible and enabled and
    // the registry is in the program.
    void ExibirCadastro();

protected:
    void Localizar() override;
};

// True with Dados.Id set to the chosen connection (its other members emptied).
bool LocalizarConexao(THorarioConexao& Dados);
