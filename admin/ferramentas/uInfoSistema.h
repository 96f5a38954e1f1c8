#pragma once

// The system information: the program's regional settings, and for the main and the read-only
// database connections their data, the server's variables and its status.

#include "uBaseAssMap.h"

#include <memory>

class TKyClientDataSet;
class TKyDataSource;
class TKyDBGrid;
class TKyZReadOnlyQuery;
class TKyZConnection;

class TFInfoSistema : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFInfoSistema(QWidget* AOwner = nullptr);
    ~TFInfoSistema() override;

    WizardPage* pagSQLPrincipal = nullptr;
    WizardPage* pagSQLLeitura = nullptr;
    TKyClientDataSet* cdsRegional = nullptr;

    void FormCreate() override;
    void AssistenteActivePageChanged() override;

    // What one connection's page shows.
    struct Pagina {
        WizardPage* pagina = nullptr;
        TKyZConnection* conexao = nullptr;
        TKyClientDataSet* geral = nullptr;
        TKyDataSource* fonteGeral = nullptr;
        TKyDataSource* fonteVariaveis = nullptr;
        TKyDataSource* fonteEstado = nullptr;
        std::unique_ptr<TKyZReadOnlyQuery> variaveis;
        std::unique_ptr<TKyZReadOnlyQuery> estado;
    };
    Pagina Principal;
    Pagina Leitura;

private:
    void montar(Pagina& p, const char* nome, const char* titulo, const char* subtitulo);
    void abrir(Pagina& p);
    void fechar(Pagina& p);
};

TFInfoSistema* ExibirInfoSistema();
