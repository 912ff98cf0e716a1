#pragma once
#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class FolhaRelatorio;

namespace relatorio {
class Documento;
}

// The report preview: browses the built pages (the query is long closed) and
// prints or saves them as PDF or spreadsheet. Every page comes from the
// document's one paintPage, so what is seen is what is printed and saved.
class TFrmVisualizacao : public QDialog {
    Q_OBJECT
public:
    explicit TFrmVisualizacao(std::shared_ptr<const relatorio::Documento> doc, QWidget *parent = nullptr);
    ~TFrmVisualizacao() override;

    int pagina() const;   // 0-based
    void mostraPagina(int pagina);
    double zoom() const;
    void defineZoom(double zoom);

    void imprimir();
    void salvarPdf();
    void salvarExcel();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::shared_ptr<const relatorio::Documento> m_doc;
    FolhaRelatorio *m_folha = nullptr;
    QScrollArea *m_rolagem = nullptr;
    QSpinBox *m_pagina = nullptr;
    QLabel *m_total = nullptr;
    QComboBox *m_zoom = nullptr;
    QLabel *m_situacao = nullptr;
    QString m_pasta;

    void atualizaZoom();
    QString nomeSugerido(const QString &extensao) const;
};

// Shows the preview of a document as a modal window (through the modal seam).
void visualiza(std::shared_ptr<const relatorio::Documento> doc, QWidget *pai);
