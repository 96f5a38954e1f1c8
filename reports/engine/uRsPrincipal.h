#pragma once

// The report catalogue "Relatórios": one stored report at a time, found, created, edited,
// blocked, cloned, deleted, exported and imported, printed as a test, with its SQL editor and its
// layout designer; and TRSZeos, the component the main menu executes to open it.

#include "uBaseAssDB.h"

#include <QObject>

#include <cstdint>
#include <memory>

class QAction;
class QGroupBox;
class SqlConnection;
class TKyDBCheckBox;
class TKyDBEdit;
class TKyDBRadioGroup;
class TKyZReadOnlyQuery;

class TFRsPrincipal : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFRsPrincipal(QWidget* AOwner = nullptr);
    ~TFRsPrincipal() override;

    SqlConnection* Connection() const { return FConnection; }
    void setConnection(SqlConnection* connection);

    // Creates the layout tables when missing, then shows the report of that Codigo (0: none).
    void Preparar(std::int64_t Codigo);
    using TFBaseAssDB::Preparar;

    // The current report's Codigo; 0 without one.
    std::int64_t CodigoAtual() const;

    void Localizar();
    void Excluir();
    void Clonar();
    void Exportar();
    void Importar();
    void TestarImpressao();
    void Detalhes();
    void SQL();

    TKyDBEdit* edtTitulo = nullptr;
    TKyDBEdit* edtSubTitulo = nullptr;
    TKyDBEdit* edtCodigo = nullptr;
    TKyDBEdit* edtId = nullptr;
    TKyDBCheckBox* chkImprimirCab = nullptr;
    TKyDBCheckBox* chkDocumento = nullptr;
    TKyDBRadioGroup* rdgFonte = nullptr;
    TKyDBRadioGroup* rdgFormulario = nullptr;
    TKyDBRadioGroup* rdgEntrelinhas = nullptr;
    TKyDBEdit* edtColuna = nullptr;
    TKyDBEdit* edtIniciarEm = nullptr;
    TKyDBEdit* edtTotalLinhas = nullptr;
    QGroupBox* pnlBloqueio = nullptr;
    TKyDBCheckBox* chkBloqueio = nullptr;
    TKywwNavButton* navMestreExcluirRelatorio = nullptr;
    TKywwNavButton* navMestreSQL = nullptr;
    QAction* mniClonar = nullptr;
    QAction* mniExportar = nullptr;
    QAction* mniImportar = nullptr;
    QAction* mniImprimir = nullptr;
    QAction* mniDetalhes = nullptr;
    QAction* mniSQL = nullptr;
    QAction* mniAjudaRelatorio = nullptr;

protected:
    void FormCreate() override;
    void dtsMestreStateChange() override;

private:
    void Descrever();
    void CalcularColunas();
    void PintarBloqueio();
    void AtualizarBotoes();
    void DepoisDeGravar();
    void Mostrar(std::int64_t Codigo);
    QAction* item(const char* nome, const char* texto, const QKeySequence& atalho, void (TFRsPrincipal::*acao)());

    SqlConnection* FConnection = nullptr;
    bool FGravandoNumero = false;
};

// The catalogue's component: Execute opens the one catalogue on Connection, showing no report.
class TRSZeos : public QObject {
public:
    explicit TRSZeos(QObject* owner = nullptr);

    SqlConnection* Connection() const { return FConnection; }
    void setConnection(SqlConnection* connection) { FConnection = connection; }

    // Nothing without a connection.
    void Execute();
    // A new read-only query on Connection; the caller owns it.
    std::unique_ptr<TKyZReadOnlyQuery> CriarROQuery() const;

private:
    SqlConnection* FConnection = nullptr;
};

// Registers the main menu's "Gerador de relatórios" ("TRSZeos.Execute"), which runs the
// catalogue on the data module's write connection.
void RegistrarGeradorRelatorios();
