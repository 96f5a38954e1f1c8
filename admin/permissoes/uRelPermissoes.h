#pragma once

// The users and profiles that hold a rights row for one main-menu item or one action of the
// permission catalogue, with the grid's copy, count and export.

#include "Permissoes.h"
#include "uBaseAssMap.h"

#include <memory>
#include <vector>

class QComboBox;
class TKyDataSource;
class TKyDBGrid;
class TKywwDBNavigator;
class TKywwNavButton;
class TKyZReadOnlyQuery;

class TFRelPermissoes : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFRelPermissoes(QWidget* AOwner = nullptr);
    ~TFRelPermissoes() override;

    WizardPage* pagResultado = nullptr;
    QComboBox* cbxTipo = nullptr;
    QComboBox* cbxLista = nullptr;
    TKywwDBNavigator* navResultado = nullptr;
    TKywwNavButton* navResultadoExportar = nullptr;
    TKyDBGrid* grdResultado = nullptr;
    TKyDataSource* dtsResultado = nullptr;
    TKyZReadOnlyQuery* Resultado() const { return m_resultado.get(); }

    // The entries of the type chosen.
    void PreencherLista();
    void Consultar();
    void Exportar();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    void AssistenteActivePageChanged() override;

private:
    std::vector<TEntradaPermissao> m_entradas;
    std::unique_ptr<TKyZReadOnlyQuery> m_resultado;
};

TFRelPermissoes* ExibirRelPermissoes();
