#pragma once

// The layout designer "Editor de Layout" of one stored report: the five bands as character grids
// painted as the report prints, the query's fields to place, the band list, and the editors of an
// element and of a band. Every action is written at once and the grids painted again.

#include "RsDesenho.h"
#include "uBase.h"
#include "uRsEditaCampo.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class DataSource;
class QLabel;
class QScrollArea;
class QTableView;
class QTableWidget;
class QToolButton;
class SqlConnection;
class TKyDBGrid;
class TKyZReadOnlyQuery;

class TFRsLayout : public TFBase, public TRsDesenho {
    Q_OBJECT
public:
    explicit TFRsLayout(QWidget* AOwner = nullptr);
    ~TFRsLayout() override;

    SqlConnection* Connection() const { return FConnection; }
    void setConnection(SqlConnection* connection) { FConnection = connection; }
    // The report's GeraLst.Codigo.
    std::int64_t Codigo() const { return FCodigo; }
    void setCodigo(std::int64_t codigo) { FCodigo = codigo; }

    // Reads the report, keeps its elements in step with its query (raising when the query
    // fails), opens the field list and builds and paints the grids.
    void Preparar() override;
    void SincronizarCampos();
    void MontarGrades();
    void LimparGrid();
    void PreviewGrid();
    // What the field editor calls after saving: the grids cleared and painted again.
    void Repintar() override;

    // The board behind the grids (after Preparar).
    TRsPrancheta& Prancheta() const { return *FPrancheta; }
    // The text typed in the field list for its incremental search.
    QString StrBuscaCampo;

    QLabel* lblSubTitulo = nullptr;
    QScrollArea* scbLayout = nullptr;
    QTableView* grdQuebra1 = nullptr;
    QTableView* grdQuebra2 = nullptr;
    QTableView* grdQuebra3 = nullptr;
    QTableView* grdDetalhe = nullptr;
    QTableView* grdRodape = nullptr;
    // The captions of the band grids, by band code.
    std::array<QLabel*, 5> lblBandas{};
    // The roll-out panel "Detalhes": its caption button and the body it shows or hides.
    QToolButton* btnDetalhes = nullptr;
    QWidget* pnlDetalhes = nullptr;
    TKyDBGrid* grdCampos = nullptr;
    QTableWidget* grdQuebras = nullptr;

protected:
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void FormClose(TCloseAction& Action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TGrade;
    class TModelo;

    TGrade* Grade(int banda) const { return FGrades[std::size_t(banda - 1)]; }
    void AtualizarGrades();
    void CursorDasGrades();
    void Clique(int banda, int linhaGrade, int colunaGrade, bool ctrl);
    void DuploClique(int banda, int linhaGrade, int colunaGrade);
    void Apagar();
    void EscolherCampo();
    void BuscarCampo(QKeyEvent* event, bool& tratada);
    void EditarQuebra(int banda);
    void TestarImpressao();
    void AlternarDetalhes();

    SqlConnection* FConnection = nullptr;
    std::int64_t FCodigo = 0;
    std::unique_ptr<TRsPrancheta> FPrancheta;
    std::array<TGrade*, 5> FGrades{};
    std::array<TModelo*, 5> FModelos{};
    QWidget* FConteudo = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> QCampos;
    DataSource* dtsCampos = nullptr;
};

// Creates the designer for the report, prepares it, shows it modally (maximised) and frees it.
// A query that fails stops it before it shows, with "Problemas na Sql do relatório, verifique!".
void ExibirRsLayout(SqlConnection* Connection, std::int64_t Codigo);
