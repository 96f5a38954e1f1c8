#pragma once

// The viewer of a person's addresses as the old address registry kept them: residential,
// commercial and billing, one tab each, read-only. It sits at the bottom right of the desktop so
// that the person registry stays in view beside it.

#include "uBaseAss.h"

#include <memory>

class QTabWidget;
class TKyDataSource;
class TKyZReadOnlyQuery;

class TFConsEnderecoAntigo : public TFBaseAss {
    Q_OBJECT
public:
    explicit TFConsEnderecoAntigo(QWidget* AOwner = nullptr);
    ~TFConsEnderecoAntigo() override;

    // Shows the old addresses of the person (a kind the person lacks leaves its tab empty).
    void ExibirEnderecos(int Pessoa_Id);

    void FormClose(TCloseAction& Action) override;
    void setVisible(bool visible) override;

    std::unique_ptr<TKyZReadOnlyQuery> qryEndereco;
    TKyDataSource* dtsEndereco = nullptr;
    QTabWidget* tabEnderecos = nullptr;

private:
    bool FColocado = false;
};

// The viewer brought to the front (or opened) showing the person's old addresses.
TFConsEnderecoAntigo* ExibirConsEnderecoAntigo(int Pessoa_Id);
// On an open viewer, selects the tab of that index (0 "Residencial", 1 "Comercial", 2 "Cobrança");
// it never opens one.
void SelecionarPaginaEnderecoAntigo(int Pagina);
