#pragma once

// The database settings dialog: the connection data of the main server, the read replica and the
// outside finance system's server, one page each, and the SQL trace file. Start-up runs it when
// connecting fails; the main menu on demand. Nothing is saved unless every connection answers.

#include "uBaseAssMap.h"
#include "uConfigLocal.h"

class QPushButton;
class TKyComboEdit;
class TKyEdit;
class TKyPassEdit;

class TFBancoDadosDlg : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFBancoDadosDlg(QWidget* AOwner = nullptr);

    // The main server (pagMestre).
    TKyEdit* edtSQLServidor = nullptr;
    TKyEdit* edtSQLBanco = nullptr;
    TKyEdit* edtSQLPorta = nullptr;
    TKyEdit* edtSQLUsuario = nullptr;
    TKyPassEdit* edtSQLSenha = nullptr;
    QPushButton* btnSQLTestar = nullptr;
    TKyComboEdit* edtSQLMonitor = nullptr;
    QPushButton* btnSQLDefinirComoPadrao = nullptr;

    // The read replica.
    WizardPage* pagSQLLeitura = nullptr;
    TKyEdit* edtSQLLeituraServidor = nullptr;
    TKyEdit* edtSQLLeituraBanco = nullptr;
    TKyEdit* edtSQLLeituraPorta = nullptr;
    TKyEdit* edtSQLLeituraUsuario = nullptr;
    TKyPassEdit* edtSQLLeituraSenha = nullptr;
    QPushButton* btnSQLLeituraTestar = nullptr;
    QPushButton* btnSQLLeituraDefinirComoPadrao = nullptr;

    // The outside finance system's server.
    WizardPage* pagSQLVizo = nullptr;
    TKyEdit* edtSQLVizoServidor = nullptr;
    TKyEdit* edtSQLVizoBanco = nullptr;
    TKyEdit* edtSQLVizoPorta = nullptr;
    TKyEdit* edtSQLVizoUsuario = nullptr;
    TKyPassEdit* edtSQLVizoSenha = nullptr;
    QPushButton* btnSQLVizoTestar = nullptr;
    QPushButton* btnSQLVizoDefinirComoPadrao = nullptr;

    // The connection data the page of the server holds now.
    TConexaoConfig ValoresPagina(TServidor servidor) const;
    // Connects to the server of the page with its boxes and disconnects at once; a failure
    // raises the client library's error.
    void TestarConexao(TServidor servidor) const;

    void FormCreate() override;
    // Fills the boxes from the workstation settings.
    void FormShow() override;
    // With "Ok": every connection is tested, in page order, before anything is saved.
    void FormCloseQuery(bool& CanClose) override;
    // "Ok" stays Enter's button on every page.
    void AssistenteActivePageChanged() override;

    void btnTestarClick(TServidor servidor);
    void btnDefinirComoPadraoClick(TServidor servidor);
    void edtSQLMonitorButtonClick();

private:
    struct TPagina {
        WizardPage* pagina = nullptr;
        TKyEdit* servidor = nullptr;
        TKyEdit* banco = nullptr;
        TKyEdit* porta = nullptr;
        TKyEdit* usuario = nullptr;
        TKyPassEdit* senha = nullptr;
        QPushButton* testar = nullptr;
        QPushButton* definirComoPadrao = nullptr;
    };
    TPagina criarPagina(WizardPage* pagina, const QString& nome, TServidor servidor);
    const TPagina& pagina(TServidor servidor) const;

    TPagina m_paginas[3];
};

// Creates the dialog, runs it modally and frees it; True when it was closed with "Ok".
bool ExecutarBancoDadosDlg();

// Connects to the server with the connection data and disconnects at once (TCP, port 0 meaning
// the standard one); a failure raises the client library's error.
void TestarConexaoBancoDados(const TConexaoConfig& conexao);
