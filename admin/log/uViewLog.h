#pragma once

// The access-log viewer of the user-control component: the log rows of a period, of one user or
// all, from a minimum level up, newest first; and the purge of a period's rows up to a level,
// itself logged. Reached only when the component's log is switched on.

#include <QDialog>
#include <QList>

#include <memory>

class DataSource;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class TDBGrid;
class TKyUserControl;
class TKyZReadOnlyQuery;

class TViewLog : public QDialog {
    Q_OBJECT
public:
    explicit TViewLog(TKyUserControl& Control, QWidget* Parent = nullptr);
    ~TViewLog() override;

    QLabel* LbDescricao = nullptr;
    QComboBox* ComboUsuario = nullptr;
    QDateTimeEdit* Data1 = nullptr;
    QDateTimeEdit* Data2 = nullptr;
    QComboBox* ComboNivel = nullptr;
    QPushButton* BtFiltro = nullptr;
    QPushButton* BtExclui = nullptr;
    QPushButton* BtFecha = nullptr;
    TDBGrid* DBGrid = nullptr;

    TKyZReadOnlyQuery* Lista() const { return m_lista.get(); }

    void LoadLogForm();
    void FilterLog();
    void DeleteLogRows();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void abrir(int nivelMinimo, int usuario);
    int usuarioEscolhido() const;

    TKyUserControl& m_controle;
    DataSource* m_fonte = nullptr;
    std::unique_ptr<TKyZReadOnlyQuery> m_lista;
    QList<int> m_usuarios; // ids in the order of the user combo (0: "Todos")
    bool m_carregado = false;
    // The filter last applied, which the grid's re-run after a purge repeats.
    int m_nivel = -1;
    int m_usuario = 0;
};
